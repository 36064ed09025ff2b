#include "core/register_core.h"

#include "core/action_handler.h"
#include "core/constants.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "platform/scene/type_registry.h"

namespace quorvale {
namespace {

// The reference fields are filled by the components that register themselves, never by a
// scene file, so only the numbers are open to scenes.
void registerGameController(qv::scene::TypeRegistry& registry) {
  registry.add<Game_Controller>("Game_Controller")
      .field("totalMissions", &Game_Controller::totalMissions)
      .field("totalLevels", &Game_Controller::totalLevels)
      .field("selected_Mission", &Game_Controller::selected_Mission)
      .field("selected_Level", &Game_Controller::selected_Level)
      .field("selected_vechicle", &Game_Controller::selected_vechicle)
      .operation("unlockNextLevel", &Game_Controller::unlockNextLevel)
      .operation("unlockMissionNO", &Game_Controller::unlockMissionNO);
}

}  // namespace

void registerCoreComponents(qv::scene::TypeRegistry& registry) {
  registerGameController(registry);
  Constants::registerType(registry);
  ActionHandler::registerType(registry);
  EventManager::registerType(registry);
}

}  // namespace quorvale
