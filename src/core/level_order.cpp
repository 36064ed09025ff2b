/*
 * Works out level order from its arguments alone, without reading saved progress.
 */
#include "core/level_order.h"

namespace quorvale {

LevelAfter levelAfter(std::int32_t mission, std::int32_t level, std::int32_t levelCount,
                      std::int32_t missionCount, std::int32_t openMissions) {
  if (level >= 1 && level < levelCount) {
    return {.kind = LevelAfter::Kind::level, .mission = mission, .level = level + 1};
  }
  const bool lastLevel = level == levelCount && levelCount >= 1;
  const std::int32_t next = mission + 1;
  // With 10 levels, 3 missions and 2 open, mission 1 level 10 leads to mission 2 level 1; with 1
  // open it falls through to the level selection.
  if (lastLevel && mission >= 1 && next <= missionCount && next <= openMissions) {
    return {.kind = LevelAfter::Kind::level, .mission = next, .level = 1};
  }
  return {};
}

std::int32_t playableLevel(std::int32_t level, std::int32_t levelCount) {
  return level >= 1 && level <= levelCount ? level : 1;
}

}  // namespace quorvale
