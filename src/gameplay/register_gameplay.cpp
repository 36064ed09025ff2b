/*
 * Fills a type registry with the gameplay component types by calling the static registerType of
 * one class after another. The whole set goes in together, and the first type registered doubles
 * as the sign that the rest are there.
 */
#include "gameplay/register_gameplay.h"

#include "gameplay/bay_lines.h"
#include "gameplay/bay_pointer.h"
#include "gameplay/body_damage.h"
#include "gameplay/change_camera.h"
#include "gameplay/countdown_label.h"
#include "gameplay/driving_controls.h"
#include "gameplay/fail_reason_label.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/gear_chip.h"
#include "gameplay/ghost_car.h"
#include "gameplay/guides.h"
#include "gameplay/level_meta_handler.h"
#include "gameplay/level_stars.h"
#include "gameplay/objective_banner.h"
#include "gameplay/park_picture.h"
#include "gameplay/parking_sensors.h"
#include "gameplay/playe_score_handler.h"
#include "gameplay/replay_director.h"
#include "gameplay/result_panels.h"
#include "gameplay/run_recorder.h"
#include "gameplay/scene_events.h"
#include "gameplay/traffic_car.h"
#include "gameplay/ui_controller.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

void registerGameplayComponents(qv::scene::TypeRegistry& registry) {
  // A second call with the same registry returns here, so nothing is added twice. The check looks
  // at GamePlayCanvasPanel alone: if other code registered that type by itself first, the types
  // below would all be skipped. A new component needs its call after this line.
  if (registry.find(std::type_index(typeid(GamePlayCanvasPanel))) != nullptr) return;
  GamePlayCanvasPanel::registerType(registry);
  Level_Meta_handler::registerType(registry);
  Scenemanager_handler::registerType(registry);
  GameCompletePanel::registerType(registry);
  LevelStars::registerType(registry);
  PausePanel::registerType(registry);
  GameOverPanel::registerType(registry);
  LevelFailedPanel::registerType(registry);
  Car_Start_Panel::registerType(registry);
  PlayeScore_Handler::registerType(registry);
  BayLines::registerType(registry);
  UIController::registerType(registry);
  ChangeCamera::registerType(registry);
  DummyCam::registerType(registry);
  ArrowControl::registerType(registry);
  Animal_Enemy_Handler::registerType(registry);
  DrivingControls::registerType(registry);
  TrafficCar::registerType(registry);
  SceneTrigger::registerType(registry);
  PlayerContactEvents::registerType(registry);
  BodyDamage::registerType(registry);
  ShownEvents::registerType(registry);
  CountdownLabel::registerType(registry);
  ObjectiveBanner::registerType(registry);
  BayPointer::registerType(registry);
  ParkingSensors::registerType(registry);
  GearChip::registerType(registry);
  FailReasonLabel::registerType(registry);
  RunRecorder::registerType(registry);
  // The director's scene fields point at a RunRecorder and a GamePlayCanvasPanel, so a registry
  // that serves the replay needs those two types as well.
  ReplayDirector::registerType(registry);
  GhostCar::registerType(registry);
  ParkPicture::registerType(registry);
}

}  // namespace quorvale
