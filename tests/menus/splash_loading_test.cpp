// The splash bar and its hand-over to the menu, the loading screen's delayed background load, and
// the loading bar.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/game_controller.h"
#include "menus/loading_scene.h"
#include "menus/splash_settings.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "ui/ui_world.h"

namespace quorvale {
namespace {

using testing::UiWorld;

// "Bar" is found below the Splash node itself, while the leading slash in "/Audio" starts at the
// scene's root. Renaming or moving either node breaks the reference.
const char* kSplash = R"({"nodes": [
  {"name": "Audio", "components": [{"type": "AudioSource"}, {"type": "AudioListener"}]},
  {"name": "Splash", "components": [{"type": "Splash_settings", "ref_audio": "splash",
     "ref_inmg": "Bar", "ref_source": "/Audio"}],
   "children": [{"name": "Bar", "components": [{"type": "Image", "fillMethod": "horizontal",
     "fillAmount": 0}]}]}]})";

const char* kMenu = R"({"nodes": [{"name": "Menu"}]})";

// The parameter is the length of one frame in seconds.
class SplashTest : public ::testing::TestWithParam<float> {};

// The bar gains 0.006 a frame, so it reaches 1 in frame 167 (167 x 0.006 = 1.002), and the menu is
// asked for in the frame after that. With background reads waited for, the swap falls in that same
// frame.
TEST_P(SplashTest, AsksForTheMenuInFrame168WhateverTheFrameRate) {
  UiWorld w;
  w.audio.registerClip("splash", 1.0);
  w.game.writeScene("Main_MenuS", kMenu);
  w.load(kSplash, "Splash");
  w.game.world->scenes().setWaitForBackgroundReads(true);  // as headless runs: frames counted
  int frames = 0;
  // The limit of 400 ends the loop when the menu never comes, so a failure shows as a wrong count
  // and not as a hang.
  while (w.game.world->scenes().activeSceneName() == "Splash" && frames < 400) {
    w.frame(GetParam());
    ++frames;
  }
  EXPECT_EQ(frames, 168);
  EXPECT_EQ(w.game.world->scenes().activeSceneName(), "Main_MenuS");
  EXPECT_EQ(w.oneShots(), std::vector<std::string>{"splash"});
}

// The same 168 frames last 2.8 s at 60 frames a second and 5.6 s at 30, so a bar driven by elapsed
// time would fail one of the two.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SplashTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

// A player's game asks in the same frame, reads the menu in the background while the splash
// (its bar full) goes on, and swaps it in some frames later, asking only once.
TEST(SplashTest, APlayersGameReadsTheMenuInTheBackgroundWhileTheSplashGoesOn) {
  UiWorld w;
  w.audio.registerClip("splash", 1.0);
  w.game.writeScene("Main_MenuS", kMenu);
  w.load(kSplash, "Splash");
  w.frames(168, 1.0f / 60.0f);
  auto& scenes = w.game.world->scenes();
  EXPECT_TRUE(scenes.loadPending()) << "asked for in frame 168";
  EXPECT_EQ(scenes.activeSceneName(), "Splash") << "but not swapped in that frame";
  int frames = 0;
  while (scenes.activeSceneName() == "Splash" && frames < 100000) {
    w.frame(1.0f / 60.0f);
    ++frames;
    // The read runs beside the frame loop and needs real time, which simulated frames do not give
    // it. The sleep lets it get on, and 100000 rounds of at least 100 microseconds allow it ten
    // seconds or more.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  EXPECT_EQ(scenes.activeSceneName(), "Main_MenuS");
  EXPECT_GE(frames, 2) << "built in one frame, swapped in the next";
  EXPECT_FALSE(scenes.loadPending()) << "asked once";
  EXPECT_EQ(w.oneShots(), std::vector<std::string>{"splash"});
}

// A broken menu scene: one report, a panel with a way to try again, no retry every frame.
TEST(SplashTest, ABrokenMenuIsReportedOnceAndOffersARetry) {
  const char* withPanel = R"({"nodes": [
  {"name": "Audio", "components": [{"type": "AudioSource"}, {"type": "AudioListener"}]},
  {"name": "Failed", "shown": false},
  {"name": "Splash", "components": [{"type": "Splash_settings", "ref_audio": "splash",
     "ref_inmg": "Bar", "ref_source": "/Audio", "ref_loadFailed": "/Failed"}],
   "children": [{"name": "Bar", "components": [{"type": "Image", "fillMethod": "horizontal",
     "fillAmount": 0}]}]}]})";
  UiWorld w;
  w.audio.registerClip("splash", 1.0);
  // A number in place of the node's name makes the scene fail to build although it is valid JSON.
  w.game.writeScene("Main_MenuS", R"({"nodes": [{"name": 7}]})");
  w.load(withPanel, "Splash");
  w.game.world->scenes().setWaitForBackgroundReads(true);
  qv::log::CaptureSink log;
  // The menu is asked for in frame 168, which leaves 232 frames in which a retry on every frame
  // would add reports.
  w.frames(400);
  EXPECT_EQ(w.game.world->scenes().activeSceneName(), "Splash");
  std::size_t reports = 0;
  for (const auto& line : log.lines()) reports += line.find("Main_MenuS") != std::string::npos;
  EXPECT_EQ(reports, 1u);
  EXPECT_TRUE(w.node("/Failed").shown());

  w.game.writeScene("Main_MenuS", kMenu);
  // The retry hides the panel at once, before the load has succeeded. The scene was mended first,
  // so two frames are enough to reach the menu.
  w.component<Splash_settings>("/Splash").RetryMenu();
  EXPECT_FALSE(w.node("/Failed").shown());
  w.frames(2);
  EXPECT_EQ(w.game.world->scenes().activeSceneName(), "Main_MenuS");
}

TEST(SplashBar, FillsBySixThousandthsAFrame) {
  UiWorld w;
  w.audio.registerClip("splash", 1.0);
  w.load(kSplash, "Splash");
  // 100 frames give 100 x 0.006 = 0.6, and the run ends well before frame 168, so no menu scene
  // has to exist here.
  w.frames(100, 1.0f / 60.0f);
  EXPECT_NEAR(w.component<qv::ui::Image>("/Splash/Bar").fillAmount(), 0.6f, 1e-4f);
}

// Builds a hidden loading screen whose target depends on isGamePlay: true takes next, false takes
// the entry of ref_sceneList for the selected mission, counted from 1, so mission 3 is the third
// name. The text of next goes into the JSON unescaped and must hold no quotes or backslashes.
std::string loadingScene(bool isGamePlay, const std::string& next) {
  return std::string(R"({"nodes": [{"name": "Loading", "shown": false, "components": [
      {"type": "loadingScene", "isGamePlay": )") +
         (isGamePlay ? "true" : "false") + R"(, "next_Scene": ")" + next +
         R"(", "ref_sceneList": ["Mission1", "Mission2", "Mission3"],
         "ref_selectSceneType": "mainUI"},
      {"type": "loading_bar", "ref_fill_image": "Bar"}],
    "children": [{"name": "Bar", "components": [{"type": "Image", "fillMethod": "horizontal",
      "fillAmount": 0}]}]}]})";
}

struct LoadCase {
  bool isGamePlay;
  std::int32_t mission;
  const char* expected;
};

// Serves both the parameterised test and the plain TEST_F cases below. The plain ones have no
// parameter, so neither SetUp nor they may call GetParam().
class LoadingScreenTest : public ::testing::TestWithParam<LoadCase> {
 protected:
  void SetUp() override {
    for (const char* scene : {"Mission1", "Mission2", "Mission3", "Main_MenuS"}) {
      w.game.writeScene(scene, std::string(R"({"nodes": [{"name": ")") + scene + R"("}]})");
    }
    // Waiting for reads ties each load to a counted frame; otherwise the checks that follow a
    // fixed number of frames would depend on disk speed.
    w.game.world->scenes().setWaitForBackgroundReads(true);
  }
  std::string scene() const { return w.game.world->scenes().activeSceneName(); }

  UiWorld w;
};

TEST_P(LoadingScreenTest, LoadsItsSceneTwoSecondsAfterItIsFirstShown) {
  w.load(loadingScene(GetParam().isGamePlay, "Main_MenuS"), "Garage");
  Game_Controller::Instance().selected_Mission = GetParam().mission;
  // These ten frames, 0.2 s at 0.02 s each, pass while the screen is hidden. If they counted, the
  // total after the next 95 would be 2.1 s and the scene would already have changed.
  w.frames(10);
  w.node("/Loading").setShown(true);
  w.frames(95);  // 1.9 s
  EXPECT_EQ(scene(), "Garage");
  w.frames(10);
  EXPECT_EQ(scene(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, LoadingScreenTest,
                         ::testing::Values(LoadCase{false, 3, "Mission3"},
                                           LoadCase{false, 1, "Mission1"},
                                           LoadCase{true, 2, "Main_MenuS"}));

TEST_F(LoadingScreenTest, ShowingItAgainLoadsNothingMore) {
  w.load(loadingScene(true, "Mission2"), "Garage");
  w.node("/Loading").setShown(true);
  w.frames(50);
  // Hiding does not stop the clock started by the first show: 1.0 s shown, 0.1 s hidden and 1.1 s
  // shown make 2.2 s, past the delay. A clock restarted by the second show would stand at only 1.1
  // s.
  w.node("/Loading").setShown(false);
  w.frames(5);
  w.node("/Loading").setShown(true);
  w.frames(55);  // the first load is due now, a second one would be in 1.75 s
  EXPECT_EQ(scene(), "Mission2");
}

TEST_F(LoadingScreenTest, NothingLoadsWhileTheGameIsPaused) {
  w.load(loadingScene(true, "Mission2"), "Garage");
  w.game.world->time().setTimeScale(0.0f);
  w.node("/Loading").setShown(true);
  // These frames would be 4 s of play, twice the delay, but at time scale 0 neither the load nor
  // the bar moves on.
  w.frames(200);
  EXPECT_EQ(scene(), "Garage");
  EXPECT_FLOAT_EQ(w.component<qv::ui::Image>("/Loading/Bar").fillAmount(), 0.0f);
}

TEST_F(LoadingScreenTest, AMissionWithoutASceneLoadsNothing) {
  w.load(loadingScene(false, ""), "Garage");
  // The list has three scenes, so mission 4 lies past its end. The 3 s that follow would be enough
  // for a load, and the current scene has to stay.
  Game_Controller::Instance().selected_Mission = 4;
  w.node("/Loading").setShown(true);
  w.frames(150);
  EXPECT_EQ(scene(), "Garage");
}

// A failed load hides the screen, so the player is not left behind a cover that leads nowhere, and
// it lifts the once-only rule: the next show starts a new two-second wait. After a load that is
// still pending, showing again starts nothing.
TEST_F(LoadingScreenTest, ABrokenSceneUncoversTheScreenBelowAndIsTriedAgainWhenShownAgain) {
  w.game.writeScene("Mission2", R"({"nodes": [{"name": 7}]})");
  w.load(loadingScene(true, "Mission2"), "Garage");
  w.node("/Loading").setShown(true);
  w.frames(110);
  EXPECT_EQ(scene(), "Garage");
  EXPECT_FALSE(w.node("/Loading").shown());

  w.game.writeScene("Mission2", R"({"nodes": [{"name": "Mission2"}]})");
  w.node("/Loading").setShown(true);
  w.frames(110);
  EXPECT_EQ(scene(), "Mission2");
}

TEST(LoadingBar, IsFullTwoAndAHalfSecondsAfterItIsShown) {
  UiWorld w;
  w.load(loadingScene(true, "Nowhere"), "Garage");
  w.node("/Loading").setShown(true);
  // 50 frames are 1.0 s, and 1.0 / 2.5 = 0.4. After 124 frames the bar stands at 2.48 / 2.5 =
  // 0.992, and frame 125 fills it exactly.
  w.frames(50);
  EXPECT_NEAR(w.component<qv::ui::Image>("/Loading/Bar").fillAmount(), 0.4f, 1e-4f);
  w.frames(74);
  EXPECT_LT(w.component<qv::ui::Image>("/Loading/Bar").fillAmount(), 1.0f);
  w.frames(1);
  EXPECT_FLOAT_EQ(w.component<qv::ui::Image>("/Loading/Bar").fillAmount(), 1.0f);
}

}  // namespace
}  // namespace quorvale
