#include "core/game_controller.h"

#include "core/saved_state_keys.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace quorvale {

void Game_Controller::unlockNextLevel() {
  world().requireService<qv::prefs::PrefStore>().setInt(keys::levelsCompleteKey(selected_Level), 1);
}

void Game_Controller::unlockMissionNO(std::int32_t index) {
  auto& prefs = world().requireService<qv::prefs::PrefStore>();
  // A mission is unlocked by paying for it: storing a lower number would lock again what was paid
  // for (a damaged 0, a buy of mission 3, then a buy of mission 1 must keep mission 3 open).
  if (index <= prefs.getInt(keys::kUnlockedMissions, keys::kDefaultUnlockedMissions)) return;
  prefs.setInt(keys::kUnlockedMissions, index);
}

}  // namespace quorvale
