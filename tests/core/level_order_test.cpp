/*
 * Checks levelAfter and playableLevel row by row for missions of 20 levels, with three missions in
 * the first table.
 */
#include <gtest/gtest.h>

#include "core/level_order.h"

namespace quorvale {
namespace {

using K = LevelAfter::Kind;

TEST(LevelOrder, WhatFollowsACompletedLevel) {
  struct Row {
    const char* name;
    std::int32_t mission, level, openMissions;
    LevelAfter expected;
  };
  // A default LevelAfter is the expected answer wherever no next level can be played.
  const LevelAfter toSelection{};
  for (const Row& r : {
           Row{"the next level of the mission", 1, 1, 1, {K::level, 1, 2}},
           Row{"the mission's last but one", 2, 19, 1, {K::level, 2, 20}},
           Row{"the next mission when it is open", 1, 20, 2, {K::level, 2, 1}},
           Row{"the next mission is locked", 1, 20, 1, toSelection},
           Row{"the last mission has no next", 3, 20, 3, toSelection},
           Row{"a level past the last", 1, 21, 3, toSelection},
           Row{"level 0 was never a level", 1, 0, 3, toSelection},
       }) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(levelAfter(r.mission, r.level, 20, 3, r.openMissions), r.expected);
  }
}

TEST(LevelOrder, OnlyLevelsOfTheMissionArePlayable) {
  struct Row {
    std::int32_t asked, played;
  };
  // A number outside 1 to 20 becomes 1 and not the nearest bound, so 21 gives 1 rather than 20.
  for (const Row& r : {Row{1, 1}, Row{20, 20}, Row{7, 7}, Row{0, 1}, Row{21, 1}, Row{-3, 1}}) {
    EXPECT_EQ(playableLevel(r.asked, 20), r.played) << r.asked;
  }
}

}  // namespace
}  // namespace quorvale
