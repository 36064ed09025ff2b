/*
 * Runs a replay across a scene load. StartReplay() stores the live result in ReplayMode and
 * reloads the level; the new scene's director finds the mode active in its first frame, starts the
 * recorder and moves from idle to playing. onFrame() then waits for the last tick, holds the final
 * frame and hands the result back to the panel, while onLateFrame() places the camera. Pause,
 * speed and skip work through the world's time scale. ReplayMode carries the result between the
 * two scenes, so it must be filled before the load and emptied last.
 */
#include "gameplay/replay_director.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/game_controller.h"
#include "core/sound_request.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/playe_score_handler.h"
#include "gameplay/replay_mode.h"
#include "gameplay/run_recorder.h"
#include "gameplay/ui_controller.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera_component.h"
#include "platform/vehicle/vehicle_controller.h"

namespace quorvale {
namespace {

using qv::vehicle::CameraPose;
using Outcome = GamePlayCanvasPanel::Outcome;

constexpr const char* kBayTag = "Park";
constexpr float kFastSpeed = 2.0f;

// Depth first, the node itself included, so with several matches the first in tree order wins.
const qv::scene::Node* taggedBelow(const qv::scene::Node& node, const std::string& tag) {
  if (node.tag() == tag) return &node;
  for (const auto& child : node.children()) {
    if (const qv::scene::Node* found = taggedBelow(*child, tag)) return found;
  }
  return nullptr;
}

std::string speedText(float speed) {
  return speed > 1.0f ? "2x" : "1x";
}

}  // namespace

void ReplayDirector::StartReplay() {
  requestSound(SoundRequest::buttonClick);
  const GamePlayCanvasPanel* panel = requireComponent(hud, "hud", *this, warnings_);
  // While a replay is active, another begin() would overwrite the stored live result, so a
  // repeated tap ends here.
  if (ReplayMode::active() || panel == nullptr) return;
  if (ReplayMode::lastRun() == nullptr || panel->outcome() == Outcome::undecided) {
    qv::log::warningf("{}: there is no finished run to replay", describe());
    return;
  }
  // Everything is copied now because the load below replaces this scene and its panel.
  LiveResult result;
  result.outcome = panel->outcome();
  result.completion = panel->completion();
  result.failCause = panel->failCause();
  result.hurdleHits = PlayeScore_Handler::count;
  result.countdown = panel->timer_value;
  if (const auto* bar = panel->remaing_fill_time.getIfAlive())
    result.timeBarFill = bar->fillAmount();
  result.hudTexts = panelTexts(panel->node());
  // Must come before the load: the new scene's onFirstFrame() starts playing only if the mode is
  // already active.
  ReplayMode::begin(std::move(result));
  // The same level, loaded afresh: the same start for the same drive.
  world().time().setTimeScale(1.0f);
  setGlobalAudioPause(*this, false);
  world().scenes().load(world().scenes().activeSceneName());
}

void ReplayDirector::onFirstFrame() {
  if (ReplayMode::active()) beginPlaying();
}

void ReplayDirector::beginPlaying() {
  RunRecorder* rec = requireComponent(recorder, "recorder", *this, warnings_);
  const qv::replay::Recording* run = ReplayMode::lastRun();
  // Without a recorder or a run there is nothing to play, but the mode is active, so the stored
  // result is shown and the mode ended.
  if (rec == nullptr || run == nullptr) {
    returnToPanel();
    return;
  }
  rec->play(*run);
  // A scene's status HUD (health and kits) steps aside with the driving HUD.
  for (UIController* status : world().findComponents<UIController>()) {
    // Added before showReplayHud(true), which hides the listed nodes and notes which of them were
    // shown.
    hideWhileReplaying.emplace_back(status->node());
  }
  phase_ = Phase::playing;
  showReplayHud(true);
  findCameraAndBay();
  applyTimeScale();
}

// Takes over the scene's chase camera and picks the spot for the top-down view. Without a camera,
// onLateFrame() leaves the view alone and the replay still plays.
void ReplayDirector::findCameraAndBay() {
  auto* camera = qv::vehicle::ChaseCameraComponent::current(world());
  if (camera == nullptr) camera = world().findComponent<qv::vehicle::ChaseCameraComponent>();
  if (camera != nullptr) {
    camera_ = qv::scene::Ref<qv::vehicle::ChaseCameraComponent>(camera);
    // The director moves the camera from now on; the chase camera's math still gives it the
    // chase view.
    overheadHeight_ = camera->settings.topDownHeight;
    camera->setEnabled(false);
  }
  const qv::replay::Recording* run = ReplayMode::lastRun();
  overheadSpot_ = run != nullptr ? run->info.endPosition : glm::vec3(0.0f);
  // A parked run is filmed over its bay; a failed one where it stopped.
  const GamePlayCanvasPanel* panel = hud.getIfAlive();
  const std::int32_t level = Game_Controller::Instance().selected_Level;
  // Levels are numbered from 1 and the list from 0, so level 3 uses entry 2. Outside 1 to the
  // list's size, the spot stays at the run's end position.
  if (panel == nullptr || ReplayMode::result().outcome != Outcome::completed || level < 1 ||
      static_cast<std::size_t>(level) > panel->Levels.size()) {
    return;
  }
  const qv::scene::Node* levelNode =
      panel->Levels[static_cast<std::size_t>(level - 1)].getIfAlive();
  const qv::scene::Node* bay = levelNode != nullptr ? taggedBelow(*levelNode, kBayTag) : nullptr;
  if (bay != nullptr) overheadSpot_ = bay->position();
}

void ReplayDirector::showReplayHud(bool replaying) {
  if (replaying) {
    wasShown_.clear();
    for (const auto& ref : hideWhileReplaying) {
      const qv::scene::Node* node = ref.getIfAlive();
      // A dead reference still gets an entry, false, so both lists keep matching by index.
      wasShown_.push_back(node != nullptr && node->shown());
      setShownIfAlive(ref, false);
    }
  } else {
    // When the replay never began, wasShown_ is empty and the loop leaves the nodes as they are.
    for (std::size_t i = 0; i < hideWhileReplaying.size() && i < wasShown_.size(); ++i) {
      setShownIfAlive(hideWhileReplaying[i], wasShown_[i]);
    }
  }
  setShownIfAlive(ref_tag, replaying);
  setShownIfAlive(ref_controls, replaying);
  for (const auto& button : replayButtons) setShownIfAlive(button, !replaying);
  if (auto* icon = ref_pauseIcon.getIfAlive()) icon->sprite = paused_ ? ResumeSprite : PauseSprite;
  if (auto* text = ref_speedText.getIfAlive()) text->setText(speedText(speed_));
}

void ReplayDirector::onFrame() {
  if (phase_ == Phase::idle) {
    for (const auto& button : replayButtons) {
      // Set on each idle frame, so the buttons follow ReplayMode: hidden without a finished run,
      // and hidden between the tap and the scene load.
      setShownIfAlive(button, ReplayMode::lastRun() != nullptr && !ReplayMode::active());
    }
    return;
  }
  if (phase_ == Phase::ended) {
    // Measured in real time, because reachEnd() has set the time scale to 0 and scaled time stands
    // still.
    if (world().time().realTime() - endedAt_ >= static_cast<double>(endHoldSeconds)) {
      returnToPanel();
    }
    return;
  }
  const RunRecorder* rec = recorder.getIfAlive();
  // A recorder that is gone or has refused the run will not bring the replay to its end, so the
  // result comes back at once, without the hold.
  if (rec == nullptr || !rec->refusal().empty()) {
    returnToPanel();
    return;
  }
  if (rec->playedTo()) {
    reachEnd();
    return;
  }
  const auto* input = world().service<qv::input::Input>();
  if (input != nullptr && input->backKeyPressed()) SkipToEnd();
}

void ReplayDirector::reachEnd() {
  phase_ = Phase::ended;
  endedAt_ = world().time().realTime();
  // The final frame stands: the car where the live run left it.
  world().time().setTimeScale(0.0f);
  setShownIfAlive(ref_controls, false);
}

// Ends the replay from any phase, early failures included. Pause and speed are reset before
// showReplayHud(false), so the icon and the speed text are drawn from the reset values.
void ReplayDirector::returnToPanel() {
  const LiveResult& result = ReplayMode::result();
  phase_ = Phase::idle;
  paused_ = false;
  speed_ = 1.0f;
  showReplayHud(false);
  // The chase camera films again, so the camera button works on the panel as before the replay.
  if (auto* camera = camera_.getIfAlive()) camera->setEnabled(true);
  // The reloaded scene's judge started the count at 0, so the live run's hits are put back before
  // the panel shows its result.
  PlayeScore_Handler::count = result.hurdleHits;
  if (GamePlayCanvasPanel* panel = hud.getIfAlive()) {
    // The panel's own steps run while the replay mode still holds, so they change nothing.
    panel->showResultAgain(result.outcome, result.completion, result.failCause);
    panel->timer_value = result.countdown;
    if (auto* bar = panel->remaing_fill_time.getIfAlive()) bar->setFillAmount(result.timeBarFill);
    // Comes after showResultAgain(), so the live run's texts replace any that call has set.
    restorePanelTexts(panel->node(), result.hudTexts);
  }
  // Last, since `result` refers to the state that end() clears.
  ReplayMode::end();
}

void ReplayDirector::PauseResume() {
  if (phase_ != Phase::playing) return;
  requestSound(SoundRequest::buttonClick);
  paused_ = !paused_;
  if (auto* icon = ref_pauseIcon.getIfAlive()) icon->sprite = paused_ ? ResumeSprite : PauseSprite;
  applyTimeScale();
}

void ReplayDirector::ToggleSpeed() {
  if (phase_ != Phase::playing) return;
  requestSound(SoundRequest::buttonClick);
  // Switching while paused changes only the stored speed: applyTimeScale() keeps the scale at 0,
  // and the new speed takes effect on resume.
  speed_ = speed_ > 1.0f ? 1.0f : kFastSpeed;
  if (auto* text = ref_speedText.getIfAlive()) text->setText(speedText(speed_));
  applyTimeScale();
}

void ReplayDirector::applyTimeScale() {
  world().time().setTimeScale(paused_ ? 0.0f : speed_);
}

void ReplayDirector::SkipToEnd() {
  const RunRecorder* rec = recorder.getIfAlive();
  // skipped_ lets one skip through per replay; the next replay gets a new director with the scene
  // load.
  if (phase_ != Phase::playing || rec == nullptr || skipped_) return;
  requestSound(SoundRequest::buttonClick);
  skipped_ = true;
  // A scale of 0 would keep the simulation from advancing, and 2x would change the ticks per frame
  // that the count below assumes, so both are reset first.
  paused_ = false;
  speed_ = 1.0f;
  applyTimeScale();
  // Frames of this frame's length until the last recorded tick, as the replay would have run
  // them, only not drawn.
  const double ticksLeft = static_cast<double>(rec->ticksToPlay() - rec->ticksPlayed());
  const double frame = std::max(static_cast<double>(world().time().unscaledDeltaTime()), 1e-3);
  // An upper bound with ten frames to spare, so the run stops even if the end is not reached. With
  // ticks worth 5 s left and frames of 0.016 s, it is 313 + 10 = 323 frames.
  const int most =
      static_cast<int>(std::ceil(ticksLeft * qv::time::GameTime::kFixedStep / frame) + 10.0);
  world().runUndrawnFrames(
      [ref = recorder] {
        const RunRecorder* r = ref.getIfAlive();
        return r == nullptr || r->playedTo().has_value() || !r->refusal().empty();
      },
      most);
}

float ReplayDirector::secondsLeft() const {
  const RunRecorder* rec = recorder.getIfAlive();
  if (rec == nullptr) return 0.0f;
  // Both counts are unsigned; the min keeps the difference at 0 instead of wrapping round if more
  // ticks were played than planned.
  const std::size_t left = rec->ticksToPlay() - std::min(rec->ticksPlayed(), rec->ticksToPlay());
  return static_cast<float>(left) * qv::replay::kTickSeconds;
}

qv::vehicle::VehicleController* ReplayDirector::car() const {
  for (auto* c : world().findComponents<qv::vehicle::VehicleController>()) {
    if (c->acceptsPlayerInput() && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

CameraPose ReplayDirector::chasePose(qv::vehicle::VehicleController& car, float dtUnscaled) {
  // Created on the first call, once findCameraAndBay() has set camera_, and then kept, because
  // each update continues from the one before.
  if (!chase_) {
    const auto* camera = camera_.getIfAlive();
    chase_.emplace(camera != nullptr ? camera->settings : qv::vehicle::ChaseCameraSettings{});
    chase_->snap();
  }
  qv::physics::Pose followed = car.interpolatedPose();
  // A lift that is not finite would spoil the whole camera position, so it is left out.
  if (std::isfinite(car.cameraLift)) followed.position.y += car.cameraLift;
  chase_->setCarSpeed(car.speedKmh());
  const auto* physics = world().service<qv::physics::PhysicsSystem>();
  const qv::vehicle::CarController* body = car.car();
  return chase_->update(followed, dtUnscaled,
                        physics != nullptr ? &physics->physicsWorld() : nullptr,
                        body != nullptr ? body->chassis() : qv::physics::BodyId{});
}

void ReplayDirector::onLateFrame() {
  if (phase_ == Phase::idle) return;
  qv::vehicle::ChaseCameraComponent* camera = camera_.getIfAlive();
  qv::vehicle::VehicleController* driven = car();
  if (camera == nullptr || driven == nullptr) return;
  // Unscaled time keeps the camera's own motion independent of pause, 2x and the frozen final
  // frame.
  const CameraPose chase = chasePose(*driven, world().time().unscaledDeltaTime());
  // After a skip the view is top-down at once, without the blend.
  const float share = skipped_ ? 1.0f : topDownShare(secondsLeft(), timing);
  const CameraPose pose = blendPoses(
      chase, overhead(overheadSpot_, overheadHeight_, chase.lookAt - chase.position), share);
  qv::scene::Node& node = camera->node();
  node.setPosition(pose.position);
  // The camera looks down its -Z; the node's forward is +Z.
  node.setRotation(pose.rotation * glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void ReplayDirector::registerType(qv::scene::TypeRegistry& registry) {
  using D = ReplayDirector;
  // Scene files refer to these names, so renaming one breaks the scenes that use it. `timing` is
  // not among them and keeps its defaults unless code sets it.
  registry.add<D>("ReplayDirector")
      .field("hud", &D::hud)
      .field("recorder", &D::recorder)
      .field("hideWhileReplaying", &D::hideWhileReplaying)
      .field("replayButtons", &D::replayButtons)
      .field("ref_tag", &D::ref_tag)
      .field("ref_controls", &D::ref_controls)
      .field("ref_pauseIcon", &D::ref_pauseIcon)
      .field("ref_speedText", &D::ref_speedText)
      .field("PauseSprite", &D::PauseSprite)
      .field("ResumeSprite", &D::ResumeSprite)
      .field("endHoldSeconds", &D::endHoldSeconds)
      .operation("StartReplay", &D::StartReplay)
      .operation("PauseResume", &D::PauseResume)
      .operation("ToggleSpeed", &D::ToggleSpeed)
      .operation("SkipToEnd", &D::SkipToEnd);
}

}  // namespace quorvale
