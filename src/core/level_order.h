#pragma once
// Which level comes next, and which level a play request may start. Missions and levels are
// numbered from 1; every mission has the same number of levels.
//
// After a completed level the next one of the same mission follows; after a mission's last
// level the first level of the next mission, when that mission is open; otherwise the player
// goes back to the level selection. A level number outside the mission (0 before any level
// was chosen, one past the last) never starts: level 1, which is always open, starts instead.

#include <cstdint>

namespace quorvale {

struct LevelAfter {
  enum class Kind { level, levelSelection };
  Kind kind = Kind::levelSelection;
  std::int32_t mission = 0;  // for Kind::level
  std::int32_t level = 0;    // for Kind::level
  friend bool operator==(const LevelAfter&, const LevelAfter&) = default;
};

// `openMissions` is how many missions are open ("UnlockedMissions").
LevelAfter levelAfter(std::int32_t mission, std::int32_t level, std::int32_t levelCount,
                      std::int32_t missionCount, std::int32_t openMissions);

// `level` when it lies in 1..levelCount, otherwise 1.
std::int32_t playableLevel(std::int32_t level, std::int32_t levelCount);

}  // namespace quorvale
