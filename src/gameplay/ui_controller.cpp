/*
 * Runs a health bar and the outcome of a level. Damage lowers the bar's fill, which picks its
 * colour and, once empty, leads to failure; a kit from the preference store refills it. An outcome
 * sets the status at once and leaves its panel to a step scheduled by name, so the status guards
 * hold through the delay. Pausing stops game time, and the button actions that leave the pause
 * start it again.
 */
#include "gameplay/ui_controller.h"

#include <fmt/format.h>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/sound_request.h"
#include "gameplay/body_damage.h"
#include "gameplay/player_car.h"
#include "gameplay/replay_mode.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {
namespace {

// Positions in ref_gameStatusPanel: a scene that lists its panels in another order would show the
// wrong one.
constexpr std::size_t kPausePanel = 0;
constexpr std::size_t kCompletePanel = 1;
constexpr std::size_t kFailedPanel = 2;
constexpr float kYellowBelow = 0.7f;
constexpr float kRedBelow = 0.4f;

}  // namespace

void UIController::onCreated() {
  // The menu music must not run during play.
  requestSound(SoundRequest::stopMusic);
}

// Paints the bar green without touching its fill, which stays as the scene set it. The kit label
// is filled from the store here, so it is right before any kit is used.
void UIController::onFirstFrame() {
  auto& store = prefsOf(*this);
  store.setInt(keys::kResetState, 0);
  store.setInt(keys::kEffect, 0);
  Game_Controller::Instance().ref_UIController = this;
  colourHealthBar(kHealthy);
  update_Health();
}

void UIController::onFrame() {
  // Beside a gameplay HUD the back key is the HUD's: it pauses with the seconds left shown.
  if (Game_Controller::Instance().ref_GamePlayCanvas.alive()) return;
  const auto* input = world().service<qv::input::Input>();
  if (input == nullptr || !input->backKeyHeld()) return;
  playButtonClick();
  if (ref_gameStatus == GameStatus::None) pause();
}

void UIController::pause() {
  // At scale 0 the steps scheduled in game time wait as well, until a button sets the scale back
  // to 1.
  world().time().setTimeScale(0.0f);
  showPanel(kPausePanel, true);
}

void UIController::damage_HealthBAR(float damge) {
  auto* bar = requireComponent(ref_HealthBar, "ref_HealthBar", *this, warnings_);
  if (bar == nullptr) return;
  bar->setFillAmount(bar->fillAmount() - damge / 100.0f);
  // Read back from the bar, so the tests below judge the value it kept, not the one handed to it.
  const float fill = bar->fillAmount();
  if (fill > kRedBelow && fill < kYellowBelow) colourHealthBar(kHurt);
  if (fill < kRedBelow) colourHealthBar(kCritical);
  // Another hit on an empty bar gets here again; GameFailed() then returns early because the
  // status is already Complete.
  if (fill <= 0.0f) GameFailed();
}

void UIController::reset_HealthBAR() {
  if (auto* bar = requireComponent(ref_HealthBar, "ref_HealthBar", *this, warnings_)) {
    bar->setFillAmount(1.0f);
  }
  // Needed with the refill: damage recolours only below 0.7, so a refilled bar would otherwise
  // keep its yellow or red through the next light hits.
  colourHealthBar(kHealthy);
}

void UIController::colourHealthBar(const qv::Color& colour) {
  if (auto* bar = requireComponent(ref_HealthBar, "ref_HealthBar", *this, warnings_)) {
    bar->color = colour;
  }
}

void UIController::consume_Health() {
  if (ReplayMode::active()) return;
  auto& store = prefsOf(*this);
  // A store without the entry counts as kDefaultMadikit kits. update_Health() uses the same
  // fallback, so the number shown is the number that can be spent.
  const std::int32_t kits = store.getInt(keys::kMadikit, keys::kDefaultMadikit);
  if (kits <= 0) return;
  reset_HealthBAR();
  mendPlayerCar();
  // Stored before the label is refreshed, because update_Health() reads the count from the store.
  store.setInt(keys::kMadikit, kits - 1);
  update_Health();
}

// The kit mends the car's dents with its health.
void UIController::mendPlayerCar() {
  qv::vehicle::VehicleController* car = PlayerCar().find(world());
  // Without a player car the kit still refills the bar and is still spent.
  if (car == nullptr) return;
  if (auto* body = car->node().getComponent<BodyDamage>()) body->mend();
}

void UIController::update_Health() {
  auto* label =
      requireComponent(ref_availble_HealthTEXT, "ref_availble_HealthTEXT", *this, warnings_);
  if (label == nullptr) return;
  label->setText(fmt::format("{}", prefsOf(*this).getInt(keys::kMadikit, keys::kDefaultMadikit)));
}

void UIController::GameCompleted() {
  if (ReplayMode::active()) return;
  if (ref_gameStatus == GameStatus::Complete) return;
  schedule("GameCompleteVoiceOver", kVoiceOverDelay);
  schedule("GameComplete", kCompletePanelDelay);
  // Set now rather than with the panel, which also keeps pause() from being reached during the
  // wait.
  ref_gameStatus = GameStatus::Complete;
}

void UIController::GameFailed() {
  if (ReplayMode::active()) return;
  if (ref_gameStatus == GameStatus::Complete) return;
  can_call_Status = false;
  schedule("GameFail", kFailedPanelDelay);
  // Complete means that the outcome is settled, not that the level was won; only the scheduled
  // panel tells the two apart.
  ref_gameStatus = GameStatus::Complete;
}

// Like GameFail(), this only shows its panel: it neither checks nor changes the status, so the
// guards have to run before it is scheduled.
void UIController::GameComplete() {
  showPanel(kCompletePanel, true);
}

void UIController::GameFail() {
  showPanel(kFailedPanel, true);
}

void UIController::GameCompleteVoiceOver() {
  // A slot for a voice-over after completion; the game has never played one here.
}

void UIController::play_whistle() {
  requestSound(SoundRequest::whistle);
}

void UIController::ResetTime() {
  world().time().setTimeScale(1.0f);
}

void UIController::restrat() {
  auto& scenes = world().scenes();
  scenes.load(scenes.activeBuildIndex());
}

// Leaves the time scale alone; Restart and Next set it to 1 first, since a pause leaves it at 0.
void UIController::reloadByName() {
  auto& scenes = world().scenes();
  scenes.load(scenes.activeSceneName());
}

void UIController::set_UIStatus(bool UI_Status) {
  for (const auto& node : ref_basicUI) setShownIfAlive(node, UI_Status);
}

void UIController::showPanel(std::size_t index, bool shown) {
  if (auto* panel =
          requireElement(ref_gameStatusPanel, index, "ref_gameStatusPanel", *this, warnings_)) {
    panel->setShown(shown);
  }
}

// A name that matches no branch does nothing. Home loads no scene itself: it restores the time
// scale and shows the loading screen node.
void UIController::buttonAction(const std::string& name) {
  auto& time = world().time();
  if (name == "Pause") {
    if (ref_gameStatus == GameStatus::None) pause();
  } else if (name == "Resume") {
    time.setTimeScale(1.0f);
    showPanel(kPausePanel, false);
  } else if (name == "Home") {
    time.setTimeScale(1.0f);
    if (requireNode(ref_LoadingScreen, "ref_LoadingScreen", *this, warnings_)) {
      ref_LoadingScreen->setShown(true);
    }
  } else if (name == "Restart") {
    time.setTimeScale(1.0f);
    reloadByName();
  } else if (name == "Next") {
    time.setTimeScale(1.0f);
    if (requireNode(ref_LoadingScreen, "ref_LoadingScreen", *this, warnings_)) {
      ref_LoadingScreen->setShown(true);
    }
    // Next reloads the same scene, so the level must be raised before the load. Without a live
    // controller the scene reloads with the level unchanged.
    if (Game_Controller* gc = liveGameController()) gc->selected_Level = gc->selected_Level + 1;
    reloadByName();
  } else if (name == "Skip") {
    if (requireNode(ref_skip, "ref_skip", *this, warnings_)) ref_skip->setShown(false);
  }
}

// Scenes bind to these strings and schedule() is given three of them, so they must keep their
// spelling, odd ones such as "restrat" included.
void UIController::registerType(qv::scene::TypeRegistry& registry) {
  using U = UIController;
  registry.add<U>("UIController")
      .field("Remaining_Time", &U::Remaining_Time)
      .field("ref_skip", &U::ref_skip)
      .field("ref_LoadingScreen", &U::ref_LoadingScreen)
      .field("ref_gameStatusPanel", &U::ref_gameStatusPanel)
      .field("ref_HealthBar", &U::ref_HealthBar)
      .field("ref_availble_HealthTEXT", &U::ref_availble_HealthTEXT)
      .field("ref_basicUI", &U::ref_basicUI)
      .field("ref_damgaeFader", &U::ref_damgaeFader)
      .field("ref_gameStatus", &U::ref_gameStatus)
      .operation("ButtonClicked", &BaseUI::ButtonClicked)
      .operation("damage_HealthBAR", &U::damage_HealthBAR)
      .operation("reset_HealthBAR", &U::reset_HealthBAR)
      .operation("consume_Health", &U::consume_Health)
      .operation("update_Health", &U::update_Health)
      .operation("GameCompleted", &U::GameCompleted)
      .operation("GameFailed", &U::GameFailed)
      .operation("GameComplete", &U::GameComplete)
      .operation("GameFail", &U::GameFail)
      .operation("GameCompleteVoiceOver", &U::GameCompleteVoiceOver)
      .operation("play_whistle", &U::play_whistle)
      .operation("ResetTime", &U::ResetTime)
      .operation("restrat", &U::restrat)
      .operation("set_UIStatus", &U::set_UIStatus);
}

}  // namespace quorvale
