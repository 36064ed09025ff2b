// The running level: countdown and time bar, the outcome and the result panels, pause, the
// in-level settings panel and the ways out. Setting up is in gameplay_canvas_setup.cpp.

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/sound_request.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/level_table.h"
#include "gameplay/playe_score_handler.h"
#include "gameplay/replay_mode.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/ui_screens.h"

namespace quorvale {
namespace {

// Homes() loads this scene, and so does Next_Button() when there is no further level to go to.
constexpr const char* kMenuScene = "Main_MenuS";

}  // namespace

// The timer keeps running after the outcome is decided. Once it is at or below 0, GameFailed() is
// called on every frame, and its check of outcome_ makes the repeats harmless; a level already
// completed stays completed.
void GamePlayCanvasPanel::onFrame() {
  answerBackKey();
  // Frame time is 0 while the game is frozen, so the countdown stands still then.
  const float frameTime = world().time().deltaTime();
  timer_value = timer_value - frameTime;
  if (timer_value > 0.0f) {
    drainTimeBar(selectedLevel(), frameTime);
  } else {
    GameFailed();
  }
}

void GamePlayCanvasPanel::answerBackKey() {
  // Escape on desktops, the back key on phones: it closes what is open, else it pauses the
  // running level the way the pause button does. The result panels keep to their buttons.
  const auto* input = world().service<qv::input::Input>();
  if (input == nullptr || !input->backKeyPressed() || ReplayMode::active()) return;
  // One press does one thing, in this order: an open settings panel is closed before the pause
  // panel is considered, and a new pause is possible only when neither shows and the level is
  // undecided.
  if (pnl_setting.alive() && pnl_setting->shown()) {
    Settingcross_Panel();
  } else if (statusPanelShown(kPausePanel)) {
    Resume();
  } else if (outcome_ == Outcome::undecided) {
    ButtonClicked("Pause");
  }
}

// The length is tested first, so a list too short to have this panel counts as not shown.
bool GamePlayCanvasPanel::statusPanelShown(std::size_t index) const {
  return index < ref_gameStatusPanel.size() && ref_gameStatusPanel[index].alive() &&
         ref_gameStatusPanel[index]->shown();
}

void GamePlayCanvasPanel::drainTimeBar(std::int32_t level, float frameTime) {
  const std::optional<float> perSecond = timeBarDrainPerSecond(level);
  if (!perSecond) return;
  auto* bar = requireComponent(remaing_fill_time, "remaing_fill_time", *this, warnings_);
  if (bar == nullptr) return;
  // The rate is added, so its sign sets the direction: at -0.02 per second, a frame of 0.5 s
  // lowers the fill by 0.01.
  const float change = frameTime * *perSecond;
  bar->setFillAmount(bar->fillAmount() + change);
}

void GamePlayCanvasPanel::GameCompleted() {
  // The first outcome wins; later calls to this or to GameFailed() return here or at the same
  // check there.
  if (outcome_ != Outcome::undecided || ReplayMode::active()) return;
  outcome_ = Outcome::completed;
  // Time and hits are copied now because the timer runs on during the delay before the panel
  // shows.
  completion_ = {timer_value, PlayeScore_Handler::count};
  schedule("ShowLevelComplete", kResultPanelDelay);
}

void GamePlayCanvasPanel::GameFailed() {
  if (outcome_ != Outcome::undecided || ReplayMode::active()) return;
  outcome_ = Outcome::failed;
  // Settled here and not when the panel shows: in between, the timer could pass 0 and turn a
  // failure by hits into one by time.
  failCause_ = currentFailCause();
  schedule("ShowLevelFailed", kResultPanelDelay);
}

void GamePlayCanvasPanel::VehicleWrecked() {
  // Set before the call, because currentFailCause() reads it there. If the outcome is already
  // decided, the recorded cause stays as it was.
  wrecked_ = true;
  GameFailed();
}

// The order ranks causes that hold together: a wreck with the timer at -0.01 counts as wrecked,
// and a timer at 0 outranks the hits.
GamePlayCanvasPanel::FailCause GamePlayCanvasPanel::currentFailCause() const {
  if (wrecked_) return FailCause::wrecked;
  if (timer_value <= 0.0f) return FailCause::timeUp;
  if (PlayeScore_Handler::count >= PlayeScore_Handler::kFailingHit) return FailCause::hurdleHits;
  return FailCause::unknown;
}

void GamePlayCanvasPanel::showLevelComplete() {
  showStatusPanel(kCompletePanel);
  schedule("ResetTime", kFreezeDelay);
}

void GamePlayCanvasPanel::showLevelFailed() {
  showStatusPanel(kFailedPanel);
  // A missing label skips the count alone; the freeze below is still scheduled.
  if (auto* hits = requireComponent(ref_hits_score, "ref_hits_score", *this, warnings_)) {
    hits->setText(fmt::format("{}", PlayeScore_Handler::count));
  }
  schedule("ResetTime", kFreezeDelay);
}

void GamePlayCanvasPanel::ResetTime() {
  world().time().setTimeScale(0.0f);
}

// Puts back a result decided earlier, without the delays. The fields are set before the panel
// shows, since FailReasonLabel reads the cause as it is enabled. The time is stopped at once and
// does not wait for the freeze that the show methods schedule. The hits shown come from
// PlayeScore_Handler::count and not from the completion passed in.
void GamePlayCanvasPanel::showResultAgain(Outcome outcome, const Completion& completion,
                                          FailCause cause) {
  outcome_ = outcome;
  completion_ = completion;
  failCause_ = cause;
  if (outcome == Outcome::completed) showLevelComplete();
  if (outcome == Outcome::failed) showLevelFailed();
  ResetTime();
}

void GamePlayCanvasPanel::showStatusPanel(std::size_t index) {
  if (auto* panel =
          requireElement(ref_gameStatusPanel, index, "ref_gameStatusPanel", *this, warnings_)) {
    panel->setShown(true);
  }
}

void GamePlayCanvasPanel::ButtonClicked(std::string name) {
  startSequence(butttonClick(std::move(name)));
}

// The name is taken by value so that the coroutine owns it; a reference could outlive its string
// across the wait.
qv::time::Sequence GamePlayCanvasPanel::butttonClick(std::string name) {
  requestSound(SoundRequest::buttonClick);
  if (name == "Pause") showPausePanel();
  // Remembers how many resumes there have been. Say it is 3: a Resume during the wait makes it 4,
  // and the freeze below is dropped. If the player pauses again straight away, that second run
  // remembers 4 and freezes after its own full wait.
  const std::uint32_t resumes = resumes_;
  // The pause panel shows at once, but the game runs on for a second before it freezes; a
  // Resume in that second wins, so the game never freezes with no panel to resume from.
  co_await qv::time::wait(kPauseFreezeDelay);
  if (resumes == resumes_) world().time().setTimeScale(0.0f);
}

void GamePlayCanvasPanel::showPausePanel() {
  // The panel first: with the level paused an interstitial may show over it.
  showStatusPanel(kPausePanel);
  requestInterstitial(*this);
  setGlobalAudioPause(*this, true);
  if (auto* left =
          requireComponent(pause_remaining_text, "pause_remaining_text", *this, warnings_)) {
    // Taken once as the panel opens and not updated while the game runs on before the freeze.
    // Halves go to the even number, so 12.5 shows 12 while CountdownLabel shows 13.
    left->setText(fmt::format("{}", roundToWhole(timer_value)));
  }
}

void GamePlayCanvasPanel::Resume() {
  // Counted even when the game is not frozen yet, since this is what cancels a freeze still
  // waiting in butttonClick().
  ++resumes_;
  setGlobalAudioPause(*this, false);
  world().time().setTimeScale(1.0f);
  if (auto* panel = requireElement(ref_gameStatusPanel, kPausePanel, "ref_gameStatusPanel", *this,
                                   warnings_)) {
    panel->setShown(false);
  }
}

void GamePlayCanvasPanel::Next_Button() {
  requestSound(SoundRequest::buttonClick);
  world().time().setTimeScale(1.0f);
  // Worked out before any scene is loaded, because it depends on the name of the active scene.
  const LevelAfter next = levelAfterThis();
  // An empty name means there is no level to go to, and both tests of it below then lead to the
  // menu. The quiet time for ads is asked for only when a level follows.
  const std::string nextScene =
      next.kind == LevelAfter::Kind::level ? sceneOfMission(next.mission) : std::string();
  if (!nextScene.empty()) holdAdsForLevelStart(*this);
  // The video may end after this scene has gone; then only the log line is left to write.
  requestRewardedVideo(*this, [self = qv::scene::Ref<GamePlayCanvasPanel>(this)](bool completed) {
    if (GamePlayCanvasPanel* hud = self.getIfAlive()) {
      hud->CompleteMethod(completed);
    } else {
      logRewardGiven(completed);
    }
  });
  if (requireNode(ref_LoadingScreen, "ref_LoadingScreen", *this, warnings_)) {
    ref_LoadingScreen->setShown(true);
  }
  Game_Controller* gc = liveGameController();
  // The choice is written before the load so that it is in place for the next scene. Without a
  // controller there is nothing to carry it, and the menu is loaded instead. The load does not
  // wait for the video or depend on whether it was watched to its end.
  if (gc != nullptr && !nextScene.empty()) {
    gc->selected_Mission = next.mission;
    gc->selected_Level = next.level;
    loadScene(nextScene);
    return;
  }
  // Makes the menu open on the choice of levels instead of its usual first screen.
  if (gc != nullptr) gc->menuScreenOnStart = screens::kLevelSelection;
  loadScene(kMenuScene);
}

// Collects the facts and leaves the rule to levelAfter(). The unlocked missions are read from the
// store at the time of the call, so an unlock saved during this level counts.
LevelAfter GamePlayCanvasPanel::levelAfterThis() const {
  const std::int32_t open =
      prefsOf(*this).getInt(keys::kUnlockedMissions, keys::kDefaultUnlockedMissions);
  return levelAfter(thisMission(), selectedLevel(), levelCount(),
                    static_cast<std::int32_t>(ref_missionScenes.size()), open);
}

std::int32_t GamePlayCanvasPanel::thisMission() const {
  const std::string active = world().scenes().activeSceneName();
  const auto it = std::find(ref_missionScenes.begin(), ref_missionScenes.end(), active);
  if (it != ref_missionScenes.end()) {
    // Missions count from 1 and the list from 0, so the third scene is mission 3. sceneOfMission()
    // takes the 1 off again.
    return static_cast<std::int32_t>(it - ref_missionScenes.begin()) + 1;
  }
  // A lot outside the mission list (a test scene) counts as the selected mission.
  const Game_Controller* gc = liveGameController();
  return gc != nullptr ? gc->selected_Mission : 1;
}

std::int32_t GamePlayCanvasPanel::levelCount() const {
  // A level needs both an entry in Levels and a row in the table, so the smaller count decides.
  return std::min(static_cast<std::int32_t>(Levels.size()), kTableLevels);
}

std::string GamePlayCanvasPanel::sceneOfMission(std::int32_t mission) const {
  // Asked first so that a scene outside the list leads back to itself when the next level is in
  // the same mission. Any other mission must be in the list; 0 or one past its end gives an empty
  // name.
  if (mission == thisMission()) return world().scenes().activeSceneName();
  if (mission < 1 || static_cast<std::size_t>(mission) > ref_missionScenes.size()) return {};
  return ref_missionScenes[static_cast<std::size_t>(mission - 1)];
}

void GamePlayCanvasPanel::Homes() {
  world().time().setTimeScale(1.0f);
  requestInterstitial(*this);
  loadScene(kMenuScene);
  setGlobalAudioPause(*this, false);
}

void GamePlayCanvasPanel::Restart() {
  setGlobalAudioPause(*this, false);
  world().time().setTimeScale(1.0f);
  // The quiet time is set before the interstitial is requested, so that request already falls
  // within it. The selected mission and level are left alone, and the same level starts again.
  holdAdsForLevelStart(*this);
  requestInterstitial(*this);
  loadScene(world().scenes().activeSceneName());
}

void GamePlayCanvasPanel::loadScene(const std::string& name) {
  world().scenes().load(name);
}

// The outcome of the video is logged and changes nothing else here; Next_Button() has chosen the
// scene by itself.
void GamePlayCanvasPanel::CompleteMethod(bool completed) {
  logRewardGiven(completed);
}

void GamePlayCanvasPanel::Setting_Panel() {
  requestSound(SoundRequest::buttonClick);
  if (requireNode(pnl_setting, "pnl_setting", *this, warnings_)) pnl_setting->setShown(true);
  // Stops the game at once, unlike the pause button, which lets it run on for kPauseFreezeDelay.
  world().time().setTimeScale(0.0f);
}

void GamePlayCanvasPanel::Settingcross_Panel() {
  requestSound(SoundRequest::buttonClick);
  if (requireNode(pnl_setting, "pnl_setting", *this, warnings_)) pnl_setting->setShown(false);
  world().time().setTimeScale(1.0f);
}

void GamePlayCanvasPanel::OnbutttonClick(std::string name) {
  requestSound(SoundRequest::buttonClick);
  if (name.empty()) return;
  const bool sound = name == "Sound";
  // Other names get the click sound and nothing more.
  if (!sound && name != "Music") return;
  Game_Controller* gc = liveGameController();
  Constants* constants = gc != nullptr ? gc->ref_Constants.getIfAlive() : nullptr;
  if (constants == nullptr) {
    warnings_.warn(*this, "the settings toggles need a settings accessor (Constants) registered");
    return;
  }
  const bool wasOn = sound ? constants->_Get_Sound_Status() : constants->_Get_Music_Status();
  // The stored flag is the reverse of the new state. With sound on, wasOn is true, 1 is stored,
  // the global audio is paused and the button changes to OffSprite; the next press stores 0 and
  // undoes it.
  const std::int32_t stored = wasOn ? 1 : 0;  // off flags: 1 switches off
  if (sound) {
    constants->_Set_Sound_Status(stored);
  } else {
    constants->_Set_Music_Status(stored);
  }
  setGlobalAudioPause(*this, wasOn);
  ChangeSprite();
}

// Both images are set from the stored settings and not from the button pressed, so they agree with
// what was saved.
void GamePlayCanvasPanel::ChangeSprite() {
  const Constants* constants = Game_Controller::Instance().ref_Constants.getIfAlive();
  if (constants == nullptr) return;
  setToggleImage(Music_btn, constants->_Get_Music_Status());
  setToggleImage(Sound_btn, constants->_Get_Sound_Status());
}

void GamePlayCanvasPanel::setToggleImage(const qv::scene::Ref<qv::scene::Node>& button, bool on) {
  qv::scene::Node* node = button.getIfAlive();
  auto* image = node != nullptr ? node->getComponent<qv::ui::Image>() : nullptr;
  // One test covers a button that is unset or gone and a node without an Image; the warning
  // describes the reference to tell which.
  if (image == nullptr) {
    warnings_.warn(*this, "a settings toggle has no image to show its state: " + button.describe());
    return;
  }
  image->sprite = on ? OnSprite : OffSprite;
}

}  // namespace quorvale
