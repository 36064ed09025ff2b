#pragma once
// The level table: what every mission's level n asks of the player. Twenty rows keyed by the
// level number alone, shared by all missions; the layouts, start points and bays that differ
// between missions live in their scenes.
//
// The texts are shown exactly as written here, odd spacing included (level 4 ends with a blank,
// level 6 has two between "Park" and "tarvex"): players have seen them this way.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvale {

struct LevelRow {
  std::string_view objective;
  float countdown;  // seconds
  // The time-score figure; absent from level 17 on, where the scene's own text stays.
  std::optional<std::string_view> timeScore;
  std::string_view total;
};

inline constexpr std::int32_t kTableLevels = 20;

// Row of `level` (1..20); null for any other number.
const LevelRow* levelRow(std::int32_t level);

// The time bar's drain constant C of `level` (1..20): each frame the bar's fill changes by
// frame time x C / L. Nullopt outside the table.
std::optional<float> timeBarDrainConstant(std::int32_t level);

// C / L, computed in 32-bit float as the bar has always done it: the fill change per second of
// game time (negative). Nullopt outside the table.
std::optional<float> timeBarDrainPerSecond(std::int32_t level);

}  // namespace quorvale
