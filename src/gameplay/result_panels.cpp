/*
 * Registers five HUD panel components by name with the scene's type registry. The two
 * click-sequence panels also expose the inherited ButtonClicked as an operation, while the other
 * three register a name alone. Only the level-complete panel acts when shown.
 */
#include "gameplay/result_panels.h"

#include "core/game_controller.h"
#include "gameplay/replay_mode.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

void GameCompletePanel::onEnabled() {
  // The panel a replay brings back was shown live first, which opened the next level.
  if (ReplayMode::active()) return;
  // Being shown is itself the trigger: showing this panel in live play before the level is won
  // would open the next level too.
  Game_Controller::Instance().unlockNextLevel();
}

void GameCompletePanel::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<GameCompletePanel>("GameCompletePanel");
}

void PausePanel::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<PausePanel>("PausePanel").operation("ButtonClicked", &BaseUI::ButtonClicked);
}

void GameOverPanel::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<GameOverPanel>("GameOverPanel").operation("ButtonClicked", &BaseUI::ButtonClicked);
}

void LevelFailedPanel::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<LevelFailedPanel>("LevelFailedPanel");
}

void Car_Start_Panel::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<Car_Start_Panel>("Car_Start_Panel");
}

}  // namespace quorvale
