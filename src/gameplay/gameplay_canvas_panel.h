#pragma once
// GamePlayCanvasPanel: the gameplay HUD and the level's controller, one per gameplay scene.
//
// Setting up (once per scene load; Restart reloads the scene and does it again):
//   created      hide every level node, show the selected one (level n is Levels[n - 1]; a
//                number outside the scene's levels plays level 1 instead); stop the menu music
//                when a sound controller is registered
//   first frame  switch off the sound controller's listener (the level brings its own); hide
//                the settings panel; apply the stored steering mode ("Controls": 1 buttons,
//                2 tilt, 3 wheel; anything else changes nothing); show the coins; register as
//                Game_Controller::ref_GamePlayCanvas; Set_basic_setting()
//   Set_basic_setting  place the selected vehicle at child 1 of the level node (position, then
//                heading) and, for levels 1..20, fill in the objective, the countdown and the
//                two score labels from the level table. A level past the table (a scene with
//                more level nodes than rows) keeps the scene's texts and the countdown of
//                0.01 s, so it fails in its first frame.
//
// Running the level (every frame, whatever the time scale): the countdown runs down by the
// frame time and the time bar drains by frame time x C / L (decoration only: it is not tied to
// the countdown). When the countdown is at or below 0 the failure signal goes out, again every
// frame; only the first outcome signal of a level counts.
//
// Outcome: the first GameCompleted() or GameFailed() decides the level. 1.2 s of game time
// later the level-complete (or level-failed, with the hurdle hits) panel shows, and 1.5 s after
// that the game freezes (time scale 0). The car can still be driven in between.
//
// Buttons (wired in the scene): ButtonClicked("Pause") asks for an interstitial, shows the
// pause panel with the whole seconds left, pauses all audio and freezes the game one second of
// game time later unless Resume came first (any other name only clicks and freezes). The back
// key (Escape) closes the settings panel or the pause panel when one is open, and otherwise
// pauses a level that is still running, in every mission. Resume, Setting_Panel and
// Settingcross_Panel, OnbutttonClick("Sound" | "Music") for the settings panel's toggles, and
// the exits Next_Button, Homes and Restart, which set the time scale back to 1 and load a scene.
// Next plays the level that follows (core/level_order.h): the next level of this mission, the
// first of the next mission when it is open, otherwise the menu's level selection.
// While the game is frozen these are the buttons that still act: they are plain calls, not
// timed click sequences.
//
// Replays (replay_mode.h): while one plays, the outcome signals and the back key do nothing and
// no full-screen ad shows; the replay director brings the result panel back at its end.
//
// Ads: no full-screen ad while the level is live (undecided and not paused), in its first
// seconds, or on the way into a level (Restart, Next to a level); the requests are still made
// and the ad package refuses them. The pause panel, the result panels and Home may show one.

#include <cstdint>
#include <string>
#include <vector>

#include "core/level_order.h"
#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "platform/time/sequence.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::ui {
class Image;
class Label;
}  // namespace qv::ui
namespace qv::vehicle {
class VehicleSettings;
}

namespace quorvale {

class GamePlayCanvasPanel : public qv::scene::Component {
 public:
  enum class Outcome { undecided, completed, failed };
  // Why a failed level failed, as known when the failure signal decided it.
  enum class FailCause { unknown, timeUp, hurdleHits, wrecked };

  static constexpr float kStartCountdown = 0.01f;   // before the level table sets it
  static constexpr float kResultPanelDelay = 1.2f;  // outcome signal -> result panel
  static constexpr float kFreezeDelay = 1.5f;       // result panel -> time scale 0
  static constexpr float kPauseFreezeDelay = 1.0f;  // pause click -> time scale 0
  static constexpr std::size_t kPausePanel = 0;     // indices into ref_gameStatusPanel
  static constexpr std::size_t kCompletePanel = 1;
  static constexpr std::size_t kFailedPanel = 2;

  qv::scene::Ref<qv::scene::Node> ref_LoadingScreen;
  std::vector<qv::scene::Ref<qv::scene::Node>> ref_gameStatusPanel;  // pause, complete, failed
  std::vector<qv::scene::Ref<qv::scene::Node>> ref_Total_Vechicle;   // the garage's order
  std::vector<qv::scene::Ref<qv::scene::Node>> Levels;               // level n at n - 1
  std::int32_t selected_vechicle = 0;               // copied from the game controller at set-up
  float timer_value = kStartCountdown;              // the countdown, seconds
  qv::scene::Ref<qv::ui::Image> remaing_fill_time;  // the time bar
  qv::scene::Ref<qv::ui::Label> ref_Time_Alloted;
  qv::scene::Ref<qv::ui::Label> ref_Objective_text;
  qv::scene::Ref<qv::ui::Label> pause_remaining_text;
  qv::scene::Ref<qv::ui::Label> ref_time_score;
  qv::scene::Ref<qv::ui::Label> ref_hits_score;
  qv::scene::Ref<qv::ui::Label> ref_Total;
  qv::scene::Ref<qv::scene::Node> pnl_setting;        // the in-level settings panel
  qv::scene::Ref<qv::ui::Label> ref_gameplay_reward;  // the coins
  qv::scene::Ref<qv::scene::Node> ref_steering;       // the on-screen wheel
  qv::scene::Ref<qv::scene::Node> ref_Tilt;           // what is shown for tilt steering
  qv::scene::Ref<qv::scene::Node> ref_Buttons;        // the left and right buttons
  qv::scene::Ref<qv::scene::Node> Sound_btn;
  qv::scene::Ref<qv::scene::Node> Music_btn;
  qv::SpriteRef OnSprite;
  qv::SpriteRef OffSprite;
  // The gameplay scenes in mission order (mission n is entry n - 1), for "Next" after a
  // mission's last level; the active scene's place in it is this scene's mission.
  std::vector<std::string> ref_missionScenes;

  GamePlayCanvasPanel();

  // Buttons.
  void ButtonClicked(std::string name);
  void Resume();
  void Restart();
  void Homes();
  void Next_Button();
  void Setting_Panel();
  void Settingcross_Panel();
  void OnbutttonClick(std::string name);
  // Outcome signals (the parking judge and the countdown).
  void GameCompleted();
  void GameFailed();
  // The status HUD's health bar ran out: the failure signal, with the wreck as its cause.
  void VehicleWrecked();
  // Scheduled after a result panel: freezes the game.
  void ResetTime();
  // The rewarded video of Next_Button ended; nothing is paid.
  void CompleteMethod(bool completed);

  void Set_basic_setting();

  [[nodiscard]] Outcome outcome() const { return outcome_; }
  // How the level stood when the completion signal decided it (the stars go by these): the
  // countdown's seconds left and the hurdle hits.
  struct Completion {
    float secondsLeft = 0.0f;
    std::int32_t hurdleHits = 0;
  };
  [[nodiscard]] const Completion& completion() const { return completion_; }
  // After a replay: the level stands decided as the live run left it, and its result panel
  // shows again at once, with the game frozen.
  void showResultAgain(Outcome outcome, const Completion& completion, FailCause cause);
  // The level runs for the player: undecided and not paused. No full-screen ad then.
  [[nodiscard]] bool inLivePlay() const;
  [[nodiscard]] FailCause failCause() const { return failCause_; }

  static void registerType(qv::scene::TypeRegistry& registry);

  void onCreated() override;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  // Scheduled 1.2 s after the deciding signal.
  void showLevelComplete();
  void showLevelFailed();
  qv::time::Sequence butttonClick(std::string name);
  void showPausePanel();
  void answerBackKey();
  void keepAdsOffLivePlay();
  [[nodiscard]] bool statusPanelShown(std::size_t index) const;
  void playOnlyALevelOfThisScene();
  void applySteeringMode();
  void placeVehicle(std::int32_t level);
  void fillLevelTexts(std::int32_t level);
  void drainTimeBar(std::int32_t level, float frameTime);
  void ChangeSprite();
  void setToggleImage(const qv::scene::Ref<qv::scene::Node>& button, bool on);
  void showStatusPanel(std::size_t index);
  void loadScene(const std::string& name);
  [[nodiscard]] LevelAfter levelAfterThis() const;
  [[nodiscard]] std::int32_t thisMission() const;
  [[nodiscard]] std::int32_t levelCount() const;
  [[nodiscard]] std::string sceneOfMission(std::int32_t mission) const;
  [[nodiscard]] std::int32_t selectedLevel() const;
  qv::vehicle::VehicleSettings& vehicleSettings();

  qv::scene::Ref<qv::vehicle::VehicleSettings> vehicleSettings_;
  [[nodiscard]] FailCause currentFailCause() const;

  Outcome outcome_ = Outcome::undecided;
  Completion completion_;
  std::uint32_t resumes_ = 0;  // a pause's pending freeze checks that no Resume came since
  FailCause failCause_ = FailCause::unknown;
  bool wrecked_ = false;
  SetupWarnings warnings_;
};

}  // namespace quorvale
