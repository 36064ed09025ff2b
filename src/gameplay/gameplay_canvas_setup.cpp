// Setting a level up: which level node shows, where the vehicle starts, the steering mode, the
// coins and the level table's texts. The running level is in gameplay_canvas_flow.cpp.

#include <fmt/format.h>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/sound_request.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/level_table.h"
#include "gameplay/replay_mode.h"
#include "gameplay/steering_mode.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_settings.h"

namespace quorvale {

GamePlayCanvasPanel::GamePlayCanvasPanel() {
  timer_value = kStartCountdown;
}

// Answers 0 when no game controller is live. Levels count from 1, so callers have to treat 0 as
// "no level" before they turn it into an index.
std::int32_t GamePlayCanvasPanel::selectedLevel() const {
  if (const Game_Controller* gc = liveGameController()) return gc->selected_Level;
  return 0;
}

// The order matters: every level node is hidden before one is shown, and the number is corrected
// in the controller before selectedLevel() reads it back. Reading it earlier would use the
// uncorrected number and could leave the scene without a level.
void GamePlayCanvasPanel::onCreated() {
  for (const auto& level : Levels) setShownIfAlive(level, false);
  playOnlyALevelOfThisScene();
  const std::int32_t level = selectedLevel();
  // Level 3 is entry 2. Level 0 gives -1, which the cast turns into the largest std::size_t, an
  // index beyond the end of the vector, so the result has to be checked for null.
  if (auto* node =
          requireElement(Levels, static_cast<std::size_t>(level - 1), "Levels", *this, warnings_)) {
    node->setShown(true);
  }
  // Without a sound controller (a gameplay scene started on its own) there is no music to stop.
  requestSound(SoundRequest::stopMusic);
}

// The correction is written back to the controller rather than kept here, so whatever reads
// selected_Level later, such as Set_basic_setting() on the first frame, works with the level that
// is really showing.
void GamePlayCanvasPanel::playOnlyALevelOfThisScene() {
  // A level number outside the scene (0 before any level was chosen, one past the last after
  // a path that counted on) would start an empty level that fails at once: level 1 plays.
  Game_Controller* gc = liveGameController();
  // With no level nodes there is no valid range to correct into, so the number stays as it is.
  if (gc == nullptr || Levels.empty()) return;
  const auto count = static_cast<std::int32_t>(Levels.size());
  const std::int32_t playable = playableLevel(gc->selected_Level, count);
  if (playable == gc->selected_Level) return;
  // Logged before the assignment below, because the message needs the rejected number as well as
  // the one that replaces it.
  qv::log::infof("{}: level {} is not a level of this scene (1 to {}); level {} plays", describe(),
                 gc->selected_Level, count, playable);
  gc->selected_Level = playable;
}

void GamePlayCanvasPanel::onFirstFrame() {
  // The level brings its own listener; two would hear everything twice.
  if (!requestSound(SoundRequest::listenerOff)) {
    qv::log::infof("{}: no sound controller is registered, so no menu listener to switch off",
                   describe());
  }
  if (requireNode(pnl_setting, "pnl_setting", *this, warnings_)) pnl_setting->setShown(false);
  applySteeringMode();
  if (auto* coins =
          requireComponent(ref_gameplay_reward, "ref_gameplay_reward", *this, warnings_)) {
    // Read once, on the first frame; a player with no stored coins sees 0.
    coins->setText(fmt::format("{}", prefsOf(*this).getInt(keys::kMyGold, 0)));
  }
  Game_Controller::Instance().ref_GamePlayCanvas = this;
  keepAdsOffLivePlay();
  Set_basic_setting();
}

void GamePlayCanvasPanel::keepAdsOffLivePlay() {
  // Full-screen ads only where the level stands still for the player: the pause panel, the
  // result panels, the way home. Never in the level's first seconds.
  holdAdsForLevelStart(*this);
  // The check is evaluated when it is called, so it follows the pause panel and the outcome as
  // they change. It holds a Ref instead of a bare this: once the panel is gone it answers false
  // and touches nothing. During a replay it answers true even when the level is already decided.
  setAdPlayCheck(*this, [self = qv::scene::Ref<GamePlayCanvasPanel>(this)] {
    const GamePlayCanvasPanel* hud = self.getIfAlive();
    return hud != nullptr && (hud->inLivePlay() || ReplayMode::active());
  });
}

// The pause panel's visibility serves as the paused state. Live play therefore ends as soon as
// that panel shows, before the delayed freeze, while an open settings panel alone does not end it.
bool GamePlayCanvasPanel::inLivePlay() const {
  return outcome_ == Outcome::undecided && !statusPanelShown(kPausePanel);
}

// Looked up on first use and again whenever the cached reference has died, so callers should ask
// here each time and not keep the result.
qv::vehicle::VehicleSettings& GamePlayCanvasPanel::vehicleSettings() {
  if (!vehicleSettings_.alive()) vehicleSettings_ = qv::vehicle::VehicleSettings::fetch(world());
  return *vehicleSettings_;
}

void GamePlayCanvasPanel::applySteeringMode() {
  const std::int32_t controls = prefsOf(*this).getInt(keys::kControls, 0);
  const std::optional<SteeringMode> mode = steeringModeFor(controls);
  // 0 before the player has chosen, or a value from elsewhere: the scene's layout stays.
  if (!mode) return;
  // Both flags are written whatever the mode, so none is left over from an earlier one. A stored 2
  // means tilt: ref_Tilt shows, and the buttons and the wheel are hidden.
  const SteeringFlags flags = steeringFlagsFor(*mode);
  auto& settings = vehicleSettings();
  settings.steerByTilt = flags.byTilt;
  settings.steerByWheel = flags.byWheel;
  setShownIfAlive(ref_Buttons, *mode == SteeringMode::buttons);
  setShownIfAlive(ref_Tilt, *mode == SteeringMode::tilt);
  setShownIfAlive(ref_steering, *mode == SteeringMode::wheel);
}

// Also registered as an operation. Running it again puts the vehicle back at the start and, for a
// level in the table, refills the countdown. Without a live controller selected_vechicle keeps the
// value it had.
void GamePlayCanvasPanel::Set_basic_setting() {
  if (const Game_Controller* gc = liveGameController()) selected_vechicle = gc->selected_vechicle;
  const std::int32_t level = selectedLevel();
  placeVehicle(level);
  fillLevelTexts(level);
}

void GamePlayCanvasPanel::placeVehicle(std::int32_t level) {
  // Tested before the cast below, which would turn -1 into a huge index and hide the real cause
  // from the warning.
  if (selected_vechicle < 0) {
    warnings_.warn(*this, fmt::format("vehicle {} is not a vehicle index", selected_vechicle));
    return;
  }
  qv::scene::Node* vehicle =
      requireElement(ref_Total_Vechicle, static_cast<std::size_t>(selected_vechicle),
                     "ref_Total_Vechicle", *this, warnings_);
  if (vehicle == nullptr) return;
  // Shown before the level is examined, so a missing level or start point still leaves a visible
  // car, standing where the scene put it.
  vehicle->setShown(true);
  if (level < 1) return;
  qv::scene::Node* levelNode =
      requireElement(Levels, static_cast<std::size_t>(level - 1), "Levels", *this, warnings_);
  if (levelNode == nullptr) return;
  // The start point is child(1), so the node needs at least two children.
  if (levelNode->childCount() < 2) {
    warnings_.warn(*this,
                   fmt::format("{} has no start point (its second child)", levelNode->path()));
    return;
  }
  // GhostCar's levelStart() takes its pose from this same child; change both together or the ghost
  // will start somewhere else than the car.
  const qv::scene::Node& start = levelNode->child(1);
  vehicle->setPosition(start.position());
  vehicle->setRotation(start.rotation());
}

void GamePlayCanvasPanel::fillLevelTexts(std::int32_t level) {
  // No row means nothing below runs, so the texts and the countdown stay untouched together.
  const LevelRow* row = levelRow(level);
  if (row == nullptr) return;
  if (auto* label = requireComponent(ref_Objective_text, "ref_Objective_text", *this, warnings_)) {
    label->setText(std::string(row->objective));
  }
  // Set outside the label checks: a scene that lacks a label still gets its full countdown.
  timer_value = row->countdown;
  if (auto* label = requireComponent(ref_Time_Alloted, "ref_Time_Alloted", *this, warnings_)) {
    label->setText(numberText(row->countdown));
  }
  // The time score is optional in a row; without one the label keeps the scene's own text.
  if (row->timeScore) {
    if (auto* label = requireComponent(ref_time_score, "ref_time_score", *this, warnings_)) {
      label->setText(std::string(*row->timeScore));
    }
  }
  if (auto* label = requireComponent(ref_Total, "ref_Total", *this, warnings_)) {
    label->setText(std::string(row->total));
  }
}

void GamePlayCanvasPanel::registerType(qv::scene::TypeRegistry& registry) {
  using P = GamePlayCanvasPanel;
  // Scene data and buttons refer to members by these strings, so renaming a string breaks them
  // even though the code still compiles. The last two differ from their methods in the capital S.
  registry.add<P>("GamePlayCanvasPanel")
      .field("ref_LoadingScreen", &P::ref_LoadingScreen)
      .field("ref_gameStatusPanel", &P::ref_gameStatusPanel)
      .field("ref_Total_Vechicle", &P::ref_Total_Vechicle)
      .field("Levels", &P::Levels)
      .field("selected_vechicle", &P::selected_vechicle)
      .field("timer_value", &P::timer_value)
      .field("remaing_fill_time", &P::remaing_fill_time)
      .field("ref_Time_Alloted", &P::ref_Time_Alloted)
      .field("ref_Objective_text", &P::ref_Objective_text)
      .field("pause_remaining_text", &P::pause_remaining_text)
      .field("ref_time_score", &P::ref_time_score)
      .field("ref_hits_score", &P::ref_hits_score)
      .field("ref_Total", &P::ref_Total)
      .field("pnl_setting", &P::pnl_setting)
      .field("ref_gameplay_reward", &P::ref_gameplay_reward)
      .field("ref_steering", &P::ref_steering)
      .field("ref_Tilt", &P::ref_Tilt)
      .field("ref_Buttons", &P::ref_Buttons)
      .field("Sound_btn", &P::Sound_btn)
      .field("Music_btn", &P::Music_btn)
      .field("OnSprite", &P::OnSprite)
      .field("OffSprite", &P::OffSprite)
      .field("ref_missionScenes", &P::ref_missionScenes)
      .operation("ButtonClicked", &P::ButtonClicked)
      .operation("Resume", &P::Resume)
      .operation("Restart", &P::Restart)
      .operation("Homes", &P::Homes)
      .operation("Next_Button", &P::Next_Button)
      .operation("Setting_Panel", &P::Setting_Panel)
      .operation("Settingcross_Panel", &P::Settingcross_Panel)
      .operation("OnbutttonClick", &P::OnbutttonClick)
      .operation("GameCompleted", &P::GameCompleted)
      .operation("GameFailed", &P::GameFailed)
      .operation("VehicleWrecked", &P::VehicleWrecked)
      .operation("ResetTime", &P::ResetTime)
      .operation("CompleteMethod", &P::CompleteMethod)
      .operation("Set_basic_setting", &P::Set_basic_setting)
      .operation("ShowLevelComplete", &P::showLevelComplete)
      .operation("ShowLevelFailed", &P::showLevelFailed);
}

}  // namespace quorvale
