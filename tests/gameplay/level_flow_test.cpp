/*
 * Plays single levels in a small test scene and checks when results, pauses, ads and exits take
 * effect. A test starts a scene, calls the HUD's handlers as its buttons would, lets time pass
 * with run() and reads back nodes, texts, stored values and ad requests. Waits often come in
 * pairs, one just short of a delay and one just past it, so changing a delay in the HUD means
 * changing both. Result panels, freezes after a pause and scene changes need further frames after
 * the call that causes them. Game_Controller and the hit count live outside the world, so they are
 * set by the test that relies on them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/playe_score_handler.h"
#include "gameplay_world.h"
#include "platform/ads/ad_mediation.h"
#include "platform/ads/house_ads.h"
#include "platform/input/key.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"

namespace quorvale {
namespace {

using Outcome = GamePlayCanvasPanel::Outcome;
using qv::ads::AdKind;
using qv::ads::AdOutcome;
using testing::GameplayWorld;
using testing::LotOptions;
using testing::lotScene;

class LevelFlow : public ::testing::Test {
 protected:
  // The lot gets as many levels as the number asked for, so the chosen level is the scene's last.
  // The frame run here already takes 0.02 s off the countdown, which the timings below allow for.
  void start(int level) {
    w.start(lotScene(LotOptions().levels(level)), level);
    w.frame();
  }
  GameplayWorld w;
};

TEST_F(LevelFlow, TheCountdownRunningOutFailsTheLevelThenThePanelThenTheFreeze) {
  start(1);  // 25 s
  // 25 - 0.02 - 24.9 leaves 0.08 s, so the level is still open here and the loop below ends it in
  // the very frame that uses up the rest.
  w.run(24.9);
  EXPECT_EQ(w.hud().outcome(), Outcome::undecided);
  // Set before the panel opens, because its hits label shows this count. Being static, the count
  // outlives this world.
  PlayeScore_Handler::count = 2;
  while (w.hud().timer_value > 0.0f) w.frame();
  EXPECT_EQ(w.hud().outcome(), Outcome::failed) << "sent in the frame that reached 0";
  w.run(1.15);
  EXPECT_FALSE(w.shown("/HUD/Failed"));
  w.run(0.1);
  EXPECT_TRUE(w.shown("/HUD/Failed"));
  EXPECT_EQ(w.text("/HUD/Failed/Hits"), "2");
  EXPECT_FALSE(w.shown("/HUD/Complete"));
  w.run(1.4);
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f) << "the car can still be driven";
  w.run(0.1);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
  const float frozen = w.hud().timer_value;
  w.run(1.0);
  EXPECT_FLOAT_EQ(w.hud().timer_value, frozen) << "frame time is 0 while frozen";
}

// The first result stands. The completion comes at about 24 s, the countdown ends at 25 s and the
// freeze follows 2.7 s after the completion. Running 4 s passes both moments, so a late failure
// that replaced the result or opened its own panel would be seen.
TEST_F(LevelFlow, ACompletionJustBeforeTheCountdownRunsOutShowsOnlyTheCompletePanel) {
  start(1);
  w.run(24.0);
  w.hud().GameCompleted();
  w.run(4.0);  // the countdown runs out at 25 s, before the freeze at 26.7 s
  EXPECT_LE(w.hud().timer_value, 0.0f);
  EXPECT_EQ(w.hud().outcome(), Outcome::completed);
  EXPECT_TRUE(w.shown("/HUD/Complete"));
  EXPECT_FALSE(w.shown("/HUD/Failed"));
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
}

TEST_F(LevelFlow, TheCompletePanelShowsAfterTheDelayAndRecordsTheLevel) {
  start(7);
  w.hud().GameCompleted();
  w.hud().GameFailed();
  w.run(1.15);
  EXPECT_FALSE(w.shown("/HUD/Complete"));
  // The level is recorded when the panel shows, not when GameCompleted is called, so the key is
  // still absent during the delay.
  EXPECT_FALSE(w.prefs().has(keys::levelsCompleteKey(7)));
  w.run(0.1);
  EXPECT_TRUE(w.shown("/HUD/Complete"));
  EXPECT_EQ(w.prefs().getInt(keys::levelsCompleteKey(7), 0), 1);
  EXPECT_EQ(w.prefs().size(), 1u) << "nothing else is written: the judge pays, not the panel";

  // Shown again in the same level: the same record once more.
  w.node("/HUD/Complete").setShown(false);
  // Cleared while the panel is hidden, so that the 1 read below can come only from the second
  // showing. No frame runs in between: the write happens within setShown.
  w.prefs().setInt(keys::levelsCompleteKey(7), 0);
  w.node("/HUD/Complete").setShown(true);
  EXPECT_EQ(w.prefs().getInt(keys::levelsCompleteKey(7), 0), 1);
}

TEST_F(LevelFlow, PausingShowsTheWholeSecondsLeftAndFreezesTheGameASecondLater) {
  start(1);
  w.run(12.58);  // 12.4 s left after the first frame
  // The tolerance is about half a frame of 0.02 s, so a countdown that is one frame off fails
  // here.
  ASSERT_NEAR(w.hud().timer_value, 12.4f, 0.011f);
  w.hud().ButtonClicked("Pause");
  EXPECT_TRUE(w.shown("/HUD/Pause"));
  EXPECT_EQ(w.text("/HUD/Pause/Left"), "12");
  EXPECT_TRUE(w.audio.globalPaused());
  EXPECT_EQ(w.adRequests(AdKind::interstitial), 1u);
  EXPECT_EQ(w.oneShots(), 1u) << "the button click";
  w.run(0.9);
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  EXPECT_NEAR(w.hud().timer_value, 11.5f, 0.03f) << "the countdown goes on meanwhile";
  w.run(0.2);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);

  w.hud().Resume();
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  EXPECT_FALSE(w.shown("/HUD/Pause"));
  EXPECT_FALSE(w.audio.globalPaused());
}

// Resume has to call off the freeze the pause left pending. The two waits add up to 1.1 s, past
// the moment it was due, and the second pause shows that only that one freeze was called off.
TEST_F(LevelFlow, ResumingWithinTheSecondKeepsTheGameRunning) {
  start(1);
  w.hud().ButtonClicked("Pause");
  w.run(0.5);
  w.hud().Resume();
  w.run(0.6);
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f) << "no freeze without a panel to resume from";
  EXPECT_FALSE(w.shown("/HUD/Pause"));
  w.hud().ButtonClicked("Pause");
  EXPECT_TRUE(w.shown("/HUD/Pause"));
  w.run(1.1);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f) << "a later pause still freezes";
}

// The back key (Escape on a desktop) pauses a running level with the seconds left, resumes from
// the pause panel, closes the settings panel, and leaves the result panels alone.
TEST_F(LevelFlow, TheBackKeyPausesResumesAndClosesTheSettings) {
  start(1);
  w.run(4.4);
  // Press and release get a frame each, so that every call is a new press of the key; one call
  // therefore costs two frames.
  auto back = [this] {
    w.input.pressKey(qv::input::Key::Escape);
    w.frame();
    w.input.releaseKey(qv::input::Key::Escape);
    w.frame();
  };
  back();
  EXPECT_TRUE(w.shown("/HUD/Pause"));
  // The label rounds to the nearest second: 25 - 0.02 - 4.4 leaves 20.58 s, which shows as 21,
  // while the 12.4 s of the pause test show as 12.
  EXPECT_EQ(w.text("/HUD/Pause/Left"), "21");
  EXPECT_TRUE(w.audio.globalPaused());
  w.run(1.1);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
  // Time is frozen here, so the key must be handled in frames whose game time is 0, or it could
  // not lead out of the pause.
  back();
  EXPECT_FALSE(w.shown("/HUD/Pause"));
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  w.hud().Setting_Panel();
  back();
  EXPECT_FALSE(w.shown("/HUD/Settings"));
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  w.hud().GameFailed();
  w.run(1.3);
  back();
  EXPECT_FALSE(w.shown("/HUD/Pause")) << "no pause over a result panel";
}

// The delayed freeze comes with any name passed in; the panel, the silence and the ad request
// belong to "Pause".
TEST_F(LevelFlow, AnyOtherButtonNameOnlyClicksAndFreezes) {
  start(1);
  w.hud().ButtonClicked("Horn");
  EXPECT_FALSE(w.shown("/HUD/Pause"));
  EXPECT_FALSE(w.audio.globalPaused());
  EXPECT_EQ(w.adRequests(AdKind::interstitial), 0u);
  w.run(1.1);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
}

struct BarCase {
  int level;
  // Share of the bar lost per second. The rates need not empty the bar by the end: level 1 loses
  // about 25 * 0.03 = 0.75, level 20 only about 22 * 0.005 = 0.11.
  float perSecond;
};

class TimeBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(TimeBar, DrainsByItsLevelsRateAndStopsWithTheCountdown) {
  GameplayWorld w;
  const BarCase& c = GetParam();
  w.start(lotScene(LotOptions().levels(c.level)), c.level);
  w.frame();
  const float before = w.fill("/HUD/TimeBar");
  w.run(2.0);
  EXPECT_NEAR(before - w.fill("/HUD/TimeBar"), 2.0f * c.perSecond, 1e-4f);
  while (w.hud().timer_value > 0.0f) w.frame();
  const float atEnd = w.fill("/HUD/TimeBar");
  // The level has failed by now, but its freeze is more than 2.6 s away, so the bar stands still
  // because the countdown ended and not because time did.
  w.run(1.0);
  EXPECT_FLOAT_EQ(w.fill("/HUD/TimeBar"), atEnd);
}

INSTANTIATE_TEST_SUITE_P(Levels, TimeBar,
                         ::testing::Values(BarCase{1, 0.03f}, BarCase{4, 0.005f},
                                           BarCase{18, 0.1f / 18.0f}, BarCase{20, 0.005f}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

struct ExitCase {
  const char* name;
  // Member pointer to the handler under test, so that one test body serves all the exits.
  void (GamePlayCanvasPanel::*exit)();
  const char* scene;
  int levelAfter;
  AdKind ad;
  bool loadingShown;
};

class LevelExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(LevelExit, SetsTimeBackToOneAndLoadsItsScene) {
  const ExitCase& c = GetParam();
  GameplayWorld w;
  w.start(lotScene(LotOptions().levels(3)), 3);
  w.frame();
  w.hud().ButtonClicked("Pause");
  w.run(1.1);
  ASSERT_FLOAT_EQ(w.timeScale(), 0.0f);
  ASSERT_TRUE(w.audio.globalPaused());
  (w.hud().*c.exit)();
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  // The pause above already asked for one interstitial, so an exit that asks for another makes
  // two; the rewarded video is the first of its kind.
  EXPECT_EQ(w.adRequests(c.ad), c.ad == AdKind::interstitial ? 2u : 1u);
  // Read before the next frame, which puts another scene in the place of this HUD's.
  EXPECT_EQ(w.shown("/HUD/Loading"), c.loadingShown);
  w.frame();
  EXPECT_EQ(w.game.world->scenes().activeSceneName(), c.scene);
  EXPECT_EQ(Game_Controller::Instance().selected_Level, c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Exits, LevelExit,
                         ::testing::Values(ExitCase{"Restart", &GamePlayCanvasPanel::Restart, "Lot",
                                                    3, AdKind::interstitial, false},
                                           ExitCase{"Homes", &GamePlayCanvasPanel::Homes,
                                                    "Main_MenuS", 3, AdKind::interstitial, false},
                                           ExitCase{"Next", &GamePlayCanvasPanel::Next_Button,
                                                    "Main_MenuS", 3, AdKind::rewardedVideo, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// "Next" after a completed level plays the level that follows: the next one of this mission, the
// first of the next mission when that one is open, otherwise the menu opens on the level
// selection. Never a level the mission does not have.
struct NextCase {
  const char* name;
  const char* missions;  // the HUD's mission scenes; the lot is loaded as "Mission2"
  int level;
  // The number of open missions: with 2 the third is locked, with 3 it can be played.
  int openMissions;
  const char* scene;
  // The mission is compared only when a mission scene follows, so the rows that end in the menu
  // carry 0.
  int mission, levelAfter;
  int menuScreen;
};

class NextLevel : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevel, PlaysTheLevelThatFollowsOrOpensTheLevelSelection) {
  const NextCase& c = GetParam();
  GameplayWorld w;
  w.prefs().setInt(keys::kUnlockedMissions, c.openMissions);
  const std::string lot = lotScene(LotOptions().levels(3).missions(c.missions));
  // The row that moves on to the next mission needs a scene to load, so the same lot is written
  // under that name too.
  w.game.writeScene("Mission3", lot);
  w.start(lot, c.level, 0, "Mission2");
  auto& gc = Game_Controller::Instance();
  gc.selected_Mission = 7;  // the scene, not a stale selection, says which mission this is
  w.frame();
  w.hud().GameCompleted();
  w.run(1.3);
  w.hud().Next_Button();
  w.frame();
  EXPECT_EQ(w.game.world->scenes().activeSceneName(), c.scene);
  EXPECT_EQ(gc.selected_Level, c.levelAfter);
  if (std::string(c.scene) != "Main_MenuS") {
    EXPECT_EQ(gc.selected_Mission, c.mission);
  }
  EXPECT_EQ(gc.menuScreenOnStart, c.menuScreen);
  // The controller outlives this world, so the request is put back to 0 and does not reach a later
  // test.
  gc.menuScreenOnStart = 0;
}

// The first row goes on within Mission2 although only one mission is open: the lock matters just
// for moving to another mission. The last row has 3 open, but the HUD lists two, so nothing
// follows Mission2.
INSTANTIATE_TEST_SUITE_P(
    Levels, NextLevel,
    ::testing::Values(NextCase{"NextLevelOfTheMission", R"(["Mission1", "Mission2", "Mission3"])",
                               1, 1, "Mission2", 2, 2, 0},
                      NextCase{"FirstLevelOfTheOpenNextMission",
                               R"(["Mission1", "Mission2", "Mission3"])", 3, 3, "Mission3", 3, 1,
                               0},
                      NextCase{"NextMissionLocked", R"(["Mission1", "Mission2", "Mission3"])", 3, 2,
                               "Main_MenuS", 0, 3, 2},
                      NextCase{"NoMissionAfterTheLast", R"(["Mission1", "Mission2"])", 3, 3,
                               "Main_MenuS", 0, 3, 2}),
    [](const auto& p) { return std::string(p.param.name); });

// Ads never cover live play. A full-screen ad asked for while the level runs, in its first
// seconds or on Restart is refused; one over the pause panel holds the countdown, the pause's
// freeze and the sound until it is closed.
TEST(LevelAds, NoFullScreenAdOverLivePlayAndTimeStandsStillUnderOne) {
  GameplayWorld w;
  // The hook drives the ads frame by frame, and its callback holds the sound while a card covers
  // the game. The callback keeps a reference to w, so the hook is removed at the end while w still
  // exists.
  const int hook = qv::ads::pumpEachFrame(*w.game.world, *w.ads,
                                          [&w](bool covered) { w.audio.setHeld(covered); });
  auto& house = dynamic_cast<qv::ads::HouseAds&>(w.ads->backend());
  auto lastOutcome = [&w] { return w.ads->requests().back().outcome; };
  w.start(lotScene(), 1);
  w.run(2.0);
  w.ads->showInterstitial();
  EXPECT_EQ(lastOutcome(), AdOutcome::livePlay) << "the level runs";
  w.hud().ButtonClicked("Pause");
  EXPECT_EQ(lastOutcome(), AdOutcome::livePlay) << "paused in the level's first seconds";
  w.hud().Resume();
  // Takes play from about 2 s to about 12 s, out of the opening stretch in which the pause above
  // was refused its ad.
  w.run(10.0);

  w.hud().ButtonClicked("Pause");
  ASSERT_EQ(lastOutcome(), AdOutcome::shown) << "paused later: the card may cover the panel";
  const float left = w.hud().timer_value;
  // Far longer than the pause's delay of about 1 s, so a delay that ran on under the card would
  // already have frozen the game.
  w.run(4.0);
  EXPECT_NEAR(w.hud().timer_value, left, 0.05f) << "the countdown stands still under the card";
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f) << "the pause's freeze waits too";
  EXPECT_TRUE(w.audio.silenced());
  w.run(1.1);
  // The card closes after 5.1 s, and only then does the pause's delay run: the game still moves
  // 0.5 s later and is frozen at 1.1 s.
  ASSERT_TRUE(house.close());
  w.run(0.5);
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  w.run(0.6);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f) << "the pause freezes its second after the card";
  EXPECT_TRUE(w.audio.globalPaused()) << "the pause's own silence stays";

  // Refused although the game is frozen at this moment, because Restart leads straight back into
  // play.
  w.hud().Restart();
  EXPECT_EQ(lastOutcome(), AdOutcome::livePlay) << "no card over the restarted level";
  w.run(3.0);
  w.hud().GameFailed();
  w.run(1.3);
  ASSERT_TRUE(w.shown("/HUD/Failed"));
  w.hud().Restart();
  EXPECT_EQ(lastOutcome(), AdOutcome::livePlay) << "Restart from the failed panel";
  w.run(1.0);
  EXPECT_EQ(house.state().screen, qv::ads::HouseScreen::none);
  w.game.world->removeHook(hook);
}

TEST(LevelExits, RestartAndHomeLiftTheAudioPause) {
  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "Restart" : "Homes");
    // Each exit gets its own world, since the first call already asks for another scene. The
    // silence is set directly, so lifting it cannot depend on the pause panel having been opened.
    GameplayWorld v;
    v.start(lotScene(), 1);
    v.frame();
    v.audio.setGlobalPause(true);
    restart ? v.hud().Restart() : v.hud().Homes();
    EXPECT_FALSE(v.audio.globalPaused());
  }
}

TEST_F(LevelFlow, RestartSetsTheLevelUpAgainFromItsStart) {
  start(2);
  // Moved far away, so that finding it on the start point again proves that the level was set up
  // anew.
  w.node("/Vehicles/Car0").setPosition({40.0f, 0.0f, 40.0f});
  w.run(5.0);
  w.hud().Restart();
  w.frames(2);
  EXPECT_EQ(w.hud().outcome(), Outcome::undecided);
  // Two frames have run but only one 0.02 s step is gone from level 2's 30 s, as the reload takes
  // up the other.
  EXPECT_NEAR(w.hud().timer_value, 30.0f - 0.02f, 1e-4f);
  EXPECT_LT(
      glm::distance(w.node("/Vehicles/Car0").position(), w.node("/Levels/L2/Start").position()),
      1e-4f);
}

TEST_F(LevelFlow, TheNextButtonsVideoOnlyLogsWhenWatchedToTheEnd) {
  start(1);
  w.hud().CompleteMethod(false);
  EXPECT_FALSE(w.log.contains("Reward Given"));
  w.hud().CompleteMethod(true);
  EXPECT_TRUE(w.log.contains("Reward Given"));
  EXPECT_FALSE(w.prefs().has(keys::kMyGold));
}

// Unlike a pause, this freeze is immediate: no frame runs between the call and the check. Opening
// and closing click once each, hence two sounds.
TEST_F(LevelFlow, TheSettingsPanelFreezesTheGameWhileItIsOpen) {
  start(1);
  EXPECT_FALSE(w.shown("/HUD/Settings"));
  w.hud().Setting_Panel();
  EXPECT_TRUE(w.shown("/HUD/Settings"));
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
  w.hud().Settingcross_Panel();
  EXPECT_FALSE(w.shown("/HUD/Settings"));
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  EXPECT_EQ(w.oneShots(), 2u);
}

struct ToggleCase {
  const char* name;
  // Holds 1 for switched off and 0 for on; a key that was never written counts as on.
  std::string_view key;
  const char* button;
  const char* other;
};

class SettingsToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(SettingsToggle, SwitchesOffWithTheAudioPauseAndOnAgain) {
  const ToggleCase& c = GetParam();
  GameplayWorld w;
  w.start(lotScene(), 1);
  w.frame();
  const auto sprite = [&](const char* path) {
    return w.component<qv::ui::Image>(path).sprite.name;
  };
  w.hud().OnbutttonClick(c.name);
  // The default passed in is the opposite of the value expected, here and in the second half, so a
  // key that was not written fails the check.
  EXPECT_EQ(w.prefs().getInt(c.key, 0), 1);
  EXPECT_TRUE(w.audio.globalPaused());
  EXPECT_EQ(sprite(c.button), "off");
  EXPECT_EQ(sprite(c.other), "on") << "both images follow their settings";
  w.hud().OnbutttonClick(c.name);
  EXPECT_EQ(w.prefs().getInt(c.key, 1), 0);
  EXPECT_FALSE(w.audio.globalPaused());
  EXPECT_EQ(sprite(c.button), "on");
}

INSTANTIATE_TEST_SUITE_P(Toggles, SettingsToggle,
                         ::testing::Values(ToggleCase{"Sound", keys::kSoundValue,
                                                      "/HUD/Settings/Sound", "/HUD/Settings/Music"},
                                           ToggleCase{"Music", keys::kMusicValue,
                                                      "/HUD/Settings/Music",
                                                      "/HUD/Settings/Sound"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelFlow, AToggleWithAnotherNameOnlyClicks) {
  start(1);
  for (const char* name : {"", "Vibration"}) {
    w.hud().OnbutttonClick(name);
  }
  EXPECT_EQ(w.oneShots(), 2u);
  EXPECT_FALSE(w.prefs().has(keys::kSoundValue));
  EXPECT_FALSE(w.prefs().has(keys::kMusicValue));
  EXPECT_EQ(w.component<qv::ui::Image>("/HUD/Settings/Sound").sprite.name, "scene")
      << "opening and odd names leave the images alone";
}

}  // namespace
}  // namespace quorvale
