#pragma once
// ReplayDirector: the result panels' "Replay" and the replay itself, on the HUD's Replay node:
//   {"type": "ReplayDirector", "hud": "..", "recorder": "../RunRecorder", ...}
//
// StartReplay() (the panels' Replay button, which shows only when there is a last run) takes
// the result panel's figures and the live outcome, enters the replay mode (replay_mode.h) and
// loads the level's scene afresh. In that scene the director feeds the last run to the car
// (RunRecorder::play), hides the pad and the driving HUD, shows the "REPLAY" tag and its
// controls, and films the run: the chase view, then top-down over the bay (over the car's
// last spot for a failed run) for the last seconds. The game freezes on the final frame; a
// moment later the result panel is back as the live run left it and the replay mode ends.
//
// Controls: PauseResume(), ToggleSpeed() (1x and 2x) and SkipToEnd(), which re-simulates the
// rest at once without drawing and goes to the final frame; the back key skips too.

#include <cstddef>
#include <optional>
#include <vector>

#include "gameplay/gameplay_access.h"
#include "gameplay/replay_camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "platform/vehicle/chase_camera.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::ui {
class Image;
class Label;
}  // namespace qv::ui
namespace qv::vehicle {
class ChaseCameraComponent;
class VehicleController;
}  // namespace qv::vehicle

namespace quorvale {

class GamePlayCanvasPanel;
class RunRecorder;

class ReplayDirector : public qv::scene::Component {
 public:
  qv::scene::Ref<GamePlayCanvasPanel> hud;
  qv::scene::Ref<RunRecorder> recorder;
  std::vector<qv::scene::Ref<qv::scene::Node>> hideWhileReplaying;  // the pad, the driving HUD
  std::vector<qv::scene::Ref<qv::scene::Node>> replayButtons;       // on the result panels
  qv::scene::Ref<qv::scene::Node> ref_tag;                          // "REPLAY"
  qv::scene::Ref<qv::scene::Node> ref_controls;
  qv::scene::Ref<qv::ui::Image> ref_pauseIcon;
  qv::scene::Ref<qv::ui::Label> ref_speedText;
  qv::SpriteRef PauseSprite;
  qv::SpriteRef ResumeSprite;
  DirectorTiming timing;
  float endHoldSeconds = 1.2f;  // the final frame, before the panel comes back

  enum class Phase { idle, playing, ended };

  void StartReplay();
  void PauseResume();
  void ToggleSpeed();
  void SkipToEnd();

  [[nodiscard]] Phase phase() const { return phase_; }
  [[nodiscard]] bool paused() const { return paused_; }
  [[nodiscard]] float speed() const { return speed_; }

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFirstFrame() override;
  void onFrame() override;
  void onLateFrame() override;

 private:
  void beginPlaying();
  void showReplayHud(bool replaying);
  void applyTimeScale();
  void reachEnd();
  void returnToPanel();
  void findCameraAndBay();
  [[nodiscard]] float secondsLeft() const;
  [[nodiscard]] qv::vehicle::VehicleController* car() const;
  [[nodiscard]] qv::vehicle::CameraPose chasePose(qv::vehicle::VehicleController& car,
                                                  float dtUnscaled);

  Phase phase_ = Phase::idle;
  bool paused_ = false;
  bool skipped_ = false;
  float speed_ = 1.0f;
  double endedAt_ = 0.0;  // real seconds when the last tick was given
  std::vector<bool> wasShown_;
  qv::scene::Ref<qv::vehicle::ChaseCameraComponent> camera_;
  std::optional<qv::vehicle::ChaseCamera> chase_;
  glm::vec3 overheadSpot_{0.0f};
  float overheadHeight_ = 18.0f;
  SetupWarnings warnings_;
};

}  // namespace quorvale
