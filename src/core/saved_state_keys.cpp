#include "core/saved_state_keys.h"

#include <fmt/format.h>

namespace quorvale::keys {

std::string levelsCompleteKey(std::int32_t levelNumber) {
  return fmt::format("LevelsComplete{}", levelNumber);
}

std::string missionLevelsKey(std::int32_t missionNumber) {
  return fmt::format("Mission{}Levels", missionNumber);
}

}  // namespace quorvale::keys
