#include "core/game_controller.h"

#include "core/saved_state_keys.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace quorvale {

void Game_Controller::unlockNextLevel() {
  world().requireService<qv::prefs::PrefStore>().setInt(keys::levelsCompleteKey(selected_Level), 1);
}

void Game_Controller::unlockMissionNO(std::int32_t index) {
  world().requireService<qv::prefs::PrefStore>().setInt(keys::kUnlockedMissions, index);
}

}  // namespace quorvale
