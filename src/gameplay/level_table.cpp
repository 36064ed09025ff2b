/*
 * Answers for a level's texts, countdown and time bar drain from two parallel constant arrays. The
 * lookups share one range check and read level n at index n - 1, so both arrays must stay in level
 * order.
 */
#include "gameplay/level_table.h"

#include <array>

namespace quorvale {
namespace {

// A surplus row fails to compile, but a missing one is silently filled with empty texts and a
// countdown of 0, which also switches off the time rule in starsFor. The texts are separate from
// the countdown: level 11 runs 34 seconds and shows "37".
constexpr std::array<LevelRow, kTableLevels> kRows{{
    {"Park The Tarvex In Parking Area", 25.0f, "25", "25"},
    {"Take a right turn to park", 30.0f, "30", "30"},
    {"Park the tarvex in limited time", 35.0f, "35", "55"},
    {"Avoid from hurdles to park ", 48.0f, "48", "48"},
    {"Turn left for park the tarvex", 46.0f, "46", "46"},
    {"Park  tarvex on Road Side parking", 43.0f, "43", "43"},
    {"Park the tarvex on road center", 30.0f, "30", "30"},
    {"Avoid from hurdles", 44.0f, "44", "40"},
    {"Go forward and turn left to park", 45.0f, "45", "60"},
    {"Park the tarvex in market area", 43.0f, "43", "40"},
    {"park the tarvex to turn left", 34.0f, "37", "45"},
    {"Turn right for park the tarvex", 38.0f, "44", "75"},
    {"Park the tarvex between buildings", 35.0f, "40", "55"},
    {"Go for parking in parking zone", 40.0f, "42", "70"},
    {"Turn left for park the tarvex", 32.0f, "35", "65"},
    {"Park the tarvex on road area", 40.0f, "45", "50"},
    {"Park the tarvex in multilevel area", 35.0f, std::nullopt, "70"},
    {"Search the parking area", 30.0f, std::nullopt, "50"},
    {"park your tarvex in given time", 27.0f, std::nullopt, "35"},
    {"avoid from other vehicles", 22.0f, std::nullopt, "30"},
}};

constexpr std::array<float, kTableLevels> kDrain{
    -0.03f, -0.02f, -0.04f, -0.02f, -0.05f,  // levels 1..5
    -0.03f, -0.05f, -0.03f, -0.04f, -0.03f,  // 6..10
    -0.04f, -0.04f, -0.05f, -0.03f, -0.05f,  // 11..15
    -0.06f, -0.07f, -0.1f,  -0.09f, -0.1f,   // 16..20
};

constexpr bool inTable(std::int32_t level) {
  return level >= 1 && level <= kTableLevels;
}

}  // namespace

const LevelRow* levelRow(std::int32_t level) {
  // The row lives in a constant array, so the pointer stays valid and callers don't free it.
  return inTable(level) ? &kRows[static_cast<std::size_t>(level - 1)] : nullptr;
}

std::optional<float> timeBarDrainConstant(std::int32_t level) {
  if (!inTable(level)) return std::nullopt;
  return kDrain[static_cast<std::size_t>(level - 1)];
}

std::optional<float> timeBarDrainPerSecond(std::int32_t level) {
  const std::optional<float> c = timeBarDrainConstant(level);
  if (!c) return std::nullopt;
  // The range check above keeps the divisor at 1 or more. Level 1 gives -0.03 / 1 = -0.03 and
  // level 20 gives -0.1 / 20 = -0.005, at which a fill of 1 would last 200 seconds.
  const float perSecond = *c / static_cast<float>(level);
  return perSecond;
}

}  // namespace quorvale
