/*
 * Builds the preference keys that contain numbers, written as plain decimals without padding:
 * levelStarsKey(12, 3) gives Mission12Level3Stars.
 */
#include "core/saved_state_keys.h"

#include <fmt/format.h>

namespace quorvale::keys {

std::string levelsCompleteKey(std::int32_t levelNumber) {
  return fmt::format("LevelsComplete{}", levelNumber);
}

std::string missionLevelsKey(std::int32_t missionNumber) {
  return fmt::format("Mission{}Levels", missionNumber);
}

std::string levelStarsKey(std::int32_t missionNumber, std::int32_t levelNumber) {
  return fmt::format("Mission{}Level{}Stars", missionNumber, levelNumber);
}

}  // namespace quorvale::keys
