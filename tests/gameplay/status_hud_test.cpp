/*
 * Runs the status HUD in a small scene written as JSON, calling its methods or naming its buttons
 * and then stepping time until the delayed result is due. Damage, kits, pausing and the end of the
 * level all meet in the HUD's game status: once the level is decided, a later failure or pause is
 * refused. Most tests share a fixture that starts on level 4, while the table of damage cases
 * builds its own world for each row. Delays are checked from both sides where their length
 * matters, with one look just before the limit and one just after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/ui_controller.h"
#include "gameplay_world.h"
#include "platform/input/key.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"

namespace quorvale {
namespace {

using Status = UIController::GameStatus;
using testing::GameplayWorld;

// The bar starts grey, so the green expected at the start must have been set by the HUD. The
// status panels are listed as Pause, Complete, Failed and start hidden, so a panel seen later was
// opened by the HUD.
std::string statusScene() {
  return R"({"nodes": [
  {"name": "Sound", "components": [
    {"type": "AudioSource", "clip": "menu_music", "loop": true}, {"type": "AudioListener"},
    {"type": "Sound_Controller", "ButtonSound": "click", "ref_whistles": ["w0"]}]},
  {"name": "Settings", "components": [{"type": "Constants"}]},
  {"name": "Status", "components": [{"type": "Canvas"},
    {"type": "UIController", "ref_skip": "Skip", "ref_LoadingScreen": "Loading",
     "ref_gameStatusPanel": ["Pause", "Complete", "Failed"], "ref_HealthBar": "Health",
     "ref_availble_HealthTEXT": "Kits", "ref_basicUI": ["Health", "Kits"]}],
   "children": [
    {"name": "Health", "components": [{"type": "Image", "fillMethod": "horizontal",
                                       "color": "#808080"}]},
    {"name": "Kits", "components": [{"type": "Label", "text": "-"}]},
    {"name": "Skip"}, {"name": "Loading", "shown": false},
    {"name": "Pause", "shown": false}, {"name": "Complete", "shown": false},
    {"name": "Failed", "shown": false}]}]})";
}

class StatusHud : public ::testing::Test {
 protected:
  StatusHud() {
    // Level 4 leaves room to tell the buttons apart: Next must lead to 5, while Restart must stay
    // on 4.
    w.start(statusScene(), 4, 0, "Street");
    w.frame();
  }
  // Looked up by path on each call, because a scene reload replaces the HUD and a kept reference
  // would dangle.
  [[nodiscard]] UIController& hud() const { return w.component<UIController>("/Status"); }
  [[nodiscard]] qv::ui::Image& bar() const { return w.component<qv::ui::Image>("/Status/Health"); }

  GameplayWorld w;
};

TEST_F(StatusHud, StartsGreenWithTheKitsShownAndRegisters) {
  EXPECT_EQ(bar().color, UIController::kHealthy);
  EXPECT_EQ(w.text("/Status/Kits"), "1") << "a fresh install holds one kit";
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(w.prefs().getInt(keys::kResetState, -1), 0);
  EXPECT_EQ(w.prefs().getInt(keys::kEffect, -1), 0);
  EXPECT_EQ(Game_Controller::Instance().ref_UIController.getIfAlive(), &hud());
  EXPECT_EQ(hud().ref_gameStatus, Status::None);
}

struct DamageCase {
  const char* name;
  // Points out of 100, applied in turn: 35 and then 30 leave 0.35 of the bar.
  std::vector<float> damages;
  float fill;
  qv::Color colour;
};

class HealthBar : public ::testing::TestWithParam<DamageCase> {};

TEST_P(HealthBar, TakesTheDamageAndColoursByWhatIsLeft) {
  const DamageCase& c = GetParam();
  GameplayWorld w;
  w.start(statusScene(), 1, 0, "Street");
  w.frame();
  auto& hud = w.component<UIController>("/Status");
  for (const float d : c.damages) hud.damage_HealthBAR(d);
  auto& bar = w.component<qv::ui::Image>("/Status/Health");
  EXPECT_NEAR(bar.fillAmount(), c.fill, 1e-6f);
  EXPECT_EQ(bar.color, c.colour);
  // Damage that leaves something in the bar does not decide the level.
  EXPECT_EQ(hud.ref_gameStatus, Status::None);
}

// The rows lie around the limits 0.7 and 0.4. 35 points leave 0.65, which is yellow, and 30 more
// leave 0.35, which is red. Exactly 0.7 is still green, and at 0.4 the bar keeps the colour it
// had.
INSTANTIATE_TEST_SUITE_P(
    Damage, HealthBar,
    ::testing::Values(
        DamageCase{"ALittle", {35.0f}, 0.65f, UIController::kHurt},
        DamageCase{"ThenMore", {35.0f, 30.0f}, 0.35f, UIController::kCritical},
        DamageCase{"SeventyLeftStaysGreen", {30.0f}, 0.7f, UIController::kHealthy},
        // 0.5 then exactly 0.4f (in float arithmetic): yellow stays yellow
        DamageCase{"FortyLeftKeepsItsColour", {50.0f, 10.0f}, 0.4f, UIController::kHurt},
        DamageCase{"RedStaysRedWhileFalling", {65.0f, 5.0f}, 0.3f, UIController::kCritical}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StatusHud, AnEmptiedHealthBarFailsTheLevelAQuarterSecondLater) {
  hud().damage_HealthBAR(35.0f);
  hud().damage_HealthBAR(30.0f);
  // The hits add up to 105 points, so the fill has to stop at exactly 0 and not go below.
  hud().damage_HealthBAR(40.0f);
  EXPECT_EQ(bar().fillAmount(), 0.0f);
  EXPECT_EQ(hud().ref_gameStatus, Status::Complete);
  EXPECT_FALSE(hud().canCallStatus());
  w.run(0.2);
  EXPECT_FALSE(w.shown("/Status/Failed"));
  w.run(0.06);
  EXPECT_TRUE(w.shown("/Status/Failed"));
}

TEST_F(StatusHud, AKitRefillsTheBarOnceAndThenThereAreNone) {
  hud().damage_HealthBAR(70.0f);
  hud().consume_Health();
  EXPECT_FLOAT_EQ(bar().fillAmount(), 1.0f);
  EXPECT_EQ(bar().color, UIController::kHealthy);
  EXPECT_EQ(w.text("/Status/Kits"), "0");
  EXPECT_EQ(w.prefs().getInt(keys::kMadikit, -1), 0);
  // With no kit left, the second use must change neither the bar, which stays at 1 - 0.7 = 0.3,
  // nor the count.
  hud().damage_HealthBAR(70.0f);
  hud().consume_Health();
  EXPECT_NEAR(bar().fillAmount(), 0.3f, 1e-6f);
  EXPECT_EQ(w.text("/Status/Kits"), "0");
}

TEST_F(StatusHud, CompletionWinsOverALaterFailureAndShowsSevenSecondsLater) {
  hud().GameCompleted();
  hud().GameFailed();
  EXPECT_TRUE(hud().canCallStatus()) << "the failure was ignored before it did anything";
  // 6.9 s and then 7.1 s in all, one on each side of the seven-second wait.
  w.run(6.9);
  EXPECT_FALSE(w.shown("/Status/Complete"));
  w.run(0.2);
  EXPECT_TRUE(w.shown("/Status/Complete"));
  EXPECT_FALSE(w.shown("/Status/Failed"));
}

TEST_F(StatusHud, TheBackKeyPausesOnlyWhileTheLevelRuns) {
  w.input.pressKey(qv::input::Key::Escape);
  const std::size_t before = w.oneShots();
  w.frame();
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
  EXPECT_TRUE(w.shown("/Status/Pause"));
  // Undone by hand while the key stays down, so a second pause would show in the frames that
  // follow.
  w.game.world->time().setTimeScale(1.0f);
  w.node("/Status/Pause").setShown(false);

  hud().GameCompleted();
  w.frames(3);
  // One frame before completion and three after it make four clicks, so the key still clicks when
  // it no longer pauses.
  EXPECT_EQ(w.oneShots(), before + 4) << "one click for every frame the key is held";
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  EXPECT_FALSE(w.shown("/Status/Pause"));
}

TEST_F(StatusHud, NextRaisesTheLevelAndReloadsTheScene) {
  hud().ButtonClicked("Next");
  // Long enough for the wait after the click and for the reload that follows it.
  w.run(0.12);
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 5);
  EXPECT_EQ(w.game.world->scenes().activeSceneName(), "Street");
  EXPECT_EQ(w.component<UIController>("/Status").ref_gameStatus, Status::None) << "a new HUD";
}

TEST_F(StatusHud, RestartReloadsTheSceneOnTheSameLevel) {
  // Decides the level first, so the status of None at the end can only belong to a fresh HUD.
  hud().GameFailed();
  hud().ButtonClicked("Restart");
  w.run(0.12);
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 4);
  EXPECT_EQ(w.game.world->scenes().activeSceneName(), "Street");
  EXPECT_EQ(w.component<UIController>("/Status").ref_gameStatus, Status::None) << "a new HUD";
}

TEST_F(StatusHud, ButtonsActAfterTheClickSequencesWait) {
  hud().ButtonClicked("Pause");
  w.run(0.12);
  EXPECT_TRUE(w.shown("/Status/Pause"));
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
  hud().ButtonClicked("Resume");
  w.run(1.0);
  EXPECT_TRUE(w.shown("/Status/Pause")) << "the wait does not end while the game is frozen";
  // Once time runs again, the Resume clicked earlier finishes its wait; it is not clicked a second
  // time.
  hud().ResetTime();
  w.run(0.12);
  EXPECT_FALSE(w.shown("/Status/Pause"));
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  // Two clicks in a row without a frame between them: both waits run side by side, and neither
  // cancels the other.
  hud().ButtonClicked("Skip");
  hud().ButtonClicked("Home");
  w.run(0.12);
  EXPECT_FALSE(w.shown("/Status/Skip"));
  EXPECT_TRUE(w.shown("/Status/Loading"));
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 4);
}

TEST_F(StatusHud, PauseIsRefusedOnceTheLevelIsDecided) {
  hud().GameFailed();
  hud().ButtonClicked("Pause");
  w.run(0.12);
  EXPECT_FALSE(w.shown("/Status/Pause"));
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
}

TEST_F(StatusHud, TheBasicUiShowsAndHidesTogether) {
  // Reaches the two nodes listed in ref_basicUI, the bar and the kit count.
  hud().set_UIStatus(false);
  EXPECT_FALSE(w.shown("/Status/Health"));
  EXPECT_FALSE(w.shown("/Status/Kits"));
  hud().set_UIStatus(true);
  EXPECT_TRUE(w.shown("/Status/Health"));
  EXPECT_TRUE(w.shown("/Status/Kits"));
}

}  // namespace
}  // namespace quorvale
