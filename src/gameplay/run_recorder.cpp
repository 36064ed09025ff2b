/*
 * Records the inputs the player's car receives, or feeds a stored recording back, both through one
 * input tap set on the car. Enabling the component hooks a car that is already present and any
 * shown later; from then on tap() runs on the car's inputs while onFrame() waits for the HUD's
 * outcome and finishes a live run once. Two flags steer everything: replaying_ keeps a replay from
 * being recorded or finished, and done_ closes a live run for good.
 */
#include "gameplay/run_recorder.h"

#include <fmt/format.h>

#include <utility>

#include "core/game_controller.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/level_stars.h"
#include "gameplay/level_table.h"
#include "gameplay/replay_mode.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/replay/replay_file.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/vehicle/player_vehicle_spawned.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {

namespace replay = qv::replay;
using qv::vehicle::VehicleController;

// Fills only completed, seconds and stars; finish() adds the rest. A level without a table row is
// rated against a countdown of 0.
replay::RunInfo runScore(const GamePlayCanvasPanel& hud, std::int32_t level, float seconds) {
  replay::RunInfo info;
  info.completed = hud.outcome() == GamePlayCanvasPanel::Outcome::completed;
  info.seconds = seconds;
  info.stars = 0;
  if (info.completed) {
    const LevelRow* row = levelRow(level);
    info.stars = starsFor(hud.completion().secondsLeft, row != nullptr ? row->countdown : 0.0f,
                          hud.completion().hurdleHits);
  }
  return info;
}

void RunRecorder::play(replay::Recording recording) {
  playedInfo_ = recording.info;
  // The ticks are kept beside the feed because startFeed() builds a fresh feed from them for each
  // car hooked during a replay.
  playedTicks_ = std::move(recording.ticks);
  replaying_ = true;
  startFeed();
}

// From the first recorded tick, for the car hooked now (checked again when another is shown).
void RunRecorder::startFeed() {
  refusal_.clear();
  playedTo_.reset();
  feed_.emplace(playedTicks_);
  if (VehicleController* car = car_.getIfAlive()) checkHandling(*car);
}

void RunRecorder::checkHandling(const VehicleController& car) {
  const std::uint32_t here = replay::handlingFingerprint(car.handling);
  if (here == playedInfo_.handling) return;
  refusal_ = fmt::format(
      "replay of mission {} level {} refused: it was recorded with another vehicle set "
      "(handling {:08x}, this car {:08x})",
      playedInfo_.mission, playedInfo_.level, playedInfo_.handling, here);
  qv::log::error(refusal_);
  // Dropping the feed while replaying_ stays true is what makes the car stand: tap() then blanks
  // every input.
  feed_.reset();
}

void RunRecorder::onEnabled() {
  if (!ReplayMode::active()) ReplayMode::forgetLastRun();
  spawnSubscription_ = qv::vehicle::PlayerVehicleSpawned::subscribe(
      [self = qv::scene::Ref<RunRecorder>(this)](VehicleController& car) {
        // The callbacks hold a Ref, not a raw pointer, so one that arrives after this component is
        // gone does nothing.
        if (RunRecorder* r = self.getIfAlive()) r->hook(car);
      });
  // Catches a car that was shown before the subscription above existed.
  for (VehicleController* car : world().findComponents<VehicleController>()) {
    if (car->acceptsPlayerInput()) hook(*car);
  }
}

void RunRecorder::onDisabled() {
  qv::vehicle::PlayerVehicleSpawned::unsubscribe(spawnSubscription_);
  spawnSubscription_ = 0;
  if (VehicleController* car = car_.getIfAlive()) car->setInputTap({});
}

// The last car shown for the player is the one driven; a car swapped out keeps no tap.
void RunRecorder::hook(VehicleController& car) {
  if (done_ || car.drivenByComputer()) return;
  // Hooking the same car again keeps the ticks taken so far; changing from a live car to another
  // drops them.
  if (VehicleController* old = car_.getIfAlive(); old != nullptr && old != &car) {
    old->setInputTap({});
    recorder_ = {};  // the run starts with the car the level shows
  }
  car_ = qv::scene::Ref<VehicleController>(car);
  if (replaying_) startFeed();
  car.setInputTap([self = qv::scene::Ref<RunRecorder>(this)](qv::vehicle::DriveInput& in) {
    if (RunRecorder* r = self.getIfAlive()) r->tap(in);
  });
}

// Has three cases: with a feed the recorded input replaces the live one, in a refused replay the
// input is blanked, and in a live run it is recorded unchanged until done_.
void RunRecorder::tap(qv::vehicle::DriveInput& input) {
  if (!feed_) {
    if (replaying_) {
      input = {};
    } else if (!done_) {
      recorder_.take(input);
    }
    return;
  }
  // Comparing before and after give() stores the spot once, on the call that hands over the last
  // tick.
  const bool wasFinished = feed_->finished();
  feed_->give(input);
  if (!wasFinished && feed_->finished()) playedTo_ = carSpot();
}

glm::vec3 RunRecorder::carSpot() const {
  const VehicleController* car = car_.getIfAlive();
  return car != nullptr ? car->node().position() : glm::vec3(0.0f);
}

void RunRecorder::onFrame() {
  // finish() reads the handling through car_ unchecked, so a living car is a precondition here.
  if (done_ || replaying_ || !car_.alive()) return;
  auto* panel = requireComponent(hud, "hud", *this, warnings_);
  if (panel == nullptr || panel->outcome() == GamePlayCanvasPanel::Outcome::undecided) return;
  finish(*panel);
}

void RunRecorder::finish(const GamePlayCanvasPanel& hud) {
  done_ = true;
  const auto& controller = Game_Controller::Instance();
  finished_.ticks = recorder_.release();
  // Replaces the whole info, so the fields below must be set afterwards. The time is the tick
  // count times the tick length, which makes it independent of the frame rate; the ticks must
  // therefore be released first.
  finished_.info = runScore(hud, controller.selected_Level,
                            static_cast<float>(finished_.ticks.size()) * replay::kTickSeconds);
  finished_.info.scene = world().scenes().activeSceneName();
  finished_.info.mission = controller.selected_Mission;
  finished_.info.level = controller.selected_Level;
  finished_.info.vehicle = controller.selected_vechicle;
  finished_.info.handling = replay::handlingFingerprint(car_->handling);
  finished_.info.endPosition = carSpot();
  if (VehicleController* car = car_.getIfAlive()) car->setInputTap({});
  if (!finished_.ticks.empty()) ReplayMode::keepLastRun(finished_);
  const auto* store = world().service<qv::prefs::PrefStore>();
  // Test lots share the mission's level numbers: only a mission scene's runs are its best.
  const bool missionScene =
      finished_.info.scene == fmt::format("Mission{}", finished_.info.mission);
  // For mission 3 only a scene named exactly "Mission3" passes. A run elsewhere can still be the
  // last run but is not offered as a best one.
  if (store == nullptr || finished_.ticks.empty() || !missionScene) return;
  replay::keepIfBest(store->path().parent_path(), finished_);
}

void RunRecorder::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<RunRecorder>("RunRecorder").field("hud", &RunRecorder::hud);
}

}  // namespace quorvale
