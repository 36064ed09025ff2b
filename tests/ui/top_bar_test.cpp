/*
 * Presses the top bar's buttons and the Back key on a loaded menu scene and checks what reaches
 * the screen stack, the ads, the phone and the sound. A button press first asks for a rewarded
 * video, then, unless Constants::isDialougeScreen is set, clicks and acts after 0.1 s of game
 * time; the key acts in the same frame and asks for no video. Two clocks run apart: frames() moves
 * the game and playAds() the ad package, so waiting for a video to end takes playAds().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/action_handler.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "platform/input/key.h"
#include "platform/log/log.h"
#include "ui/top_bar_ui.h"
#include "ui/ui_screens.h"
#include "ui_world.h"

namespace quorvale {
namespace {

using qv::ads::AdKind;
using History = std::vector<std::int32_t>;

constexpr const char* kStoreLink =
    "https://play.google.com/store/apps/details?id=com.quorvale.parking";

class TopBar : public ::testing::Test {
 protected:
  TopBar() {
    menu.load(testing::menuScene());
    menu.frame();
    menu.ads->initialise();
  }
  TopBarUI& bar() const { return menu.component<TopBarUI>("/Canvas/TopBar"); }
  UIScreens& stack() const { return menu.component<UIScreens>("/Canvas/Screens"); }
  // Counts requests and not videos played: a refused request is listed too, with its outcome.
  std::size_t rewardedRequests() const {
    std::size_t n = 0;
    for (const auto& r : menu.ads->requests()) n += r.kind == AdKind::rewardedVideo;
    return n;
  }
  std::size_t rewardLines(const qv::log::CaptureSink& log) const {
    std::size_t n = 0;
    for (const auto& line : log.lines()) n += line.find("Reward Given") != std::string::npos;
    return n;
  }
  // The key stays down over the frames until it is released; the end of a frame clears just the
  // press edge.
  void holdBackKey(bool held) {
    if (held) {
      menu.input.pressKey(qv::input::Key::Escape);
    } else {
      menu.input.releaseKey(qv::input::Key::Escape);
    }
  }

  testing::UiWorld menu;
};

TEST_F(TopBar, ChangeButtonSwapsBackAndExit) {
  struct Row {
    bool back, exit;            // shown before
    bool backAfter, exitAfter;  // after one ChangeButton
  };
  // The state of Exit alone decides: when shown, it gives way to Back, otherwise Exit appears and
  // Back goes. From both shown, two calls end with Back hidden, so the second check compares Exit
  // alone.
  const Row rows[] = {{false, true, true, false},
                      {true, false, false, true},
                      {true, true, true, false},
                      {false, false, false, true}};
  for (const Row& row : rows) {
    menu.node("/Canvas/TopBar/Back").setShown(row.back);
    menu.node("/Canvas/TopBar/Exit").setShown(row.exit);
    bar().ChangeButton();
    EXPECT_EQ(menu.shown("/Canvas/TopBar/Back"), row.backAfter) << row.back << row.exit;
    EXPECT_EQ(menu.shown("/Canvas/TopBar/Exit"), row.exitAfter) << row.back << row.exit;
    bar().ChangeButton();
    EXPECT_EQ(menu.shown("/Canvas/TopBar/Exit"), !row.exitAfter) << "twice: as before";
  }
}

TEST_F(TopBar, EachButtonAsksForAVideoClicksAndActsAfterTheWait) {
  struct Row {
    const char* name;
    std::int32_t from;  // the screen shown when it is pressed (reached from 0)
    std::int32_t current;
    History history;
    std::vector<std::string> opened;
  };
  // "Back" starts on screen 2, with 0 in the history, and pops it again; the last two rows ask for
  // the video and click but change neither the stack nor the phone.
  const Row rows[] = {
      {"Store", 0, 3, {0}, {}},      {"IAP", 0, 4, {0}, {}},
      {"Back", 2, 0, {}, {}},        {"MoreApps", 0, 0, {}, {kStoreLink}},
      {"Achivements", 0, 0, {}, {}}, {"Garage", 0, 0, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    menu.load(testing::menuScene());
    menu.frame();
    if (row.from != 0) stack().setScreen(row.from);
    menu.audio.clearEvents();
    // The ad package and the phone belong to the fixture and outlive each load, so entries of
    // earlier rows are still listed and the checks count from here.
    const std::size_t videosBefore = rewardedRequests();
    const std::size_t openedBefore = menu.phone.opened().size();

    bar().ButtonClicked(row.name);
    EXPECT_EQ(rewardedRequests(), videosBefore + 1) << "the video is asked for first";
    EXPECT_EQ(menu.clicks(), 1u);
    menu.frames(3);
    EXPECT_EQ(stack().currentScreen(), row.from) << "nothing before the wait";
    menu.frames(3);
    EXPECT_EQ(stack().currentScreen(), row.current);
    EXPECT_EQ(stack().history(), row.history);
    const std::vector<std::string> opened(menu.phone.opened().begin() + openedBefore,
                                          menu.phone.opened().end());
    EXPECT_EQ(opened, row.opened);
  }
}

TEST_F(TopBar, StoreFromTheMainMenuThenBackReturnsToIt) {
  bar().ButtonClicked("Store");
  menu.frames(6);
  ASSERT_EQ(stack().currentScreen(), 3);
  EXPECT_EQ(stack().history(), History{0});
  bar().ButtonClicked("Back");
  menu.frames(6);
  EXPECT_EQ(stack().currentScreen(), 0);
  EXPECT_TRUE(stack().history().empty());
}

TEST_F(TopBar, WhileTheStoreDialogIsOpenAPressOnlyAsksForTheVideo) {
  stack().setScreen(2);
  // A static flag, not part of one world, so the test clears it again itself.
  Constants::isDialougeScreen = true;
  menu.audio.clearEvents();
  for (const char* name : {"Back", "Store", "IAP", "MoreApps"}) bar().ButtonClicked(name);
  menu.frames(10);
  EXPECT_EQ(rewardedRequests(), 4u);
  EXPECT_EQ(menu.clicks(), 0u);
  EXPECT_EQ(stack().currentScreen(), 2);
  EXPECT_TRUE(menu.phone.opened().empty());

  Constants::isDialougeScreen = false;
  bar().ButtonClicked("Back");
  menu.frames(6);
  EXPECT_EQ(stack().currentScreen(), 0);
}

TEST_F(TopBar, AWatchedVideoOnlyLogsRewardGiven) {
  menu.game.prefs->setInt("MyGold", 640);
  stack().setScreen(2);
  qv::log::CaptureSink log;
  bar().ButtonClicked("Back");
  ASSERT_EQ(menu.ads->requests().back().outcome, qv::ads::AdOutcome::shown);
  menu.frames(6);
  EXPECT_EQ(stack().currentScreen(), 0) << "Back does not wait for the video";
  // The video runs longer than 14 s and is over by 16 s; 30 s more show that the line comes once.
  menu.playAds(14.0);
  EXPECT_EQ(rewardLines(log), 0u);
  menu.playAds(2.0);
  EXPECT_EQ(rewardLines(log), 1u);
  menu.playAds(30.0);
  EXPECT_EQ(rewardLines(log), 1u);
  EXPECT_EQ(menu.game.prefs->getInt("MyGold"), 640);
}

TEST_F(TopBar, AVideoClosedEarlyOrRefusedLogsNothing) {
  qv::log::CaptureSink log;
  bar().ButtonClicked("Achivements");
  menu.playAds(3.0);
  // The video needs more than 14 s to earn its line and is closed here after 3 s.
  ASSERT_TRUE(menu.house->close());
  menu.playAds(1.0);
  bar().ButtonClicked("Achivements");  // too soon after the last one: refused
  EXPECT_EQ(menu.ads->requests().back().outcome, qv::ads::AdOutcome::capped);
  menu.playAds(20.0);
  EXPECT_EQ(rewardLines(log), 0u);
}

TEST_F(TopBar, AVideoThatEndsAfterTheSceneWentStillLogs) {
  bar().ButtonClicked("IAP");
  // The load takes the bar away before its 0.1 s wait is over, so the log line must not depend on
  // the bar still being there.
  menu.load(R"({"nodes": [{"name": "Road"}]})", "City");
  qv::log::CaptureSink log;
  menu.playAds(16.0);
  EXPECT_EQ(rewardLines(log), 1u);
}

TEST_F(TopBar, TheHeldBackKeyGoesBackInEveryFrameWithAClickEach) {
  // These two switches leave 0, 2 in the history, so two held frames go back twice and end on
  // screen 0.
  stack().setScreen(2);
  stack().setScreen(3);
  bar().ChangeButton();  // Back shows away from the main menu
  menu.audio.clearEvents();
  holdBackKey(true);
  menu.frame();
  EXPECT_EQ(stack().currentScreen(), 2) << "at once, without the wait";
  menu.frame();
  EXPECT_EQ(stack().currentScreen(), 0);
  EXPECT_EQ(menu.clicks(), 2u);
  holdBackKey(false);
  menu.frames(3);
  EXPECT_EQ(menu.clicks(), 2u);
  EXPECT_EQ(rewardedRequests(), 0u) << "the key asks for no video";
}

TEST_F(TopBar, WithoutASoundControllerTheBackKeyStillActs) {
  menu.game.world->find("/Sound")->destroy();
  menu.frame();
  stack().setScreen(4);
  bar().ChangeButton();
  menu.audio.clearEvents();
  holdBackKey(true);
  menu.frame();
  EXPECT_EQ(stack().currentScreen(), 0);
  EXPECT_EQ(menu.clicks(), 0u);
}

TEST_F(TopBar, ExitWithoutAMainMenuOnlyWarns) {
  qv::log::CaptureSink log;
  // A fresh scene shows Exit and hides Back, so the held key takes the exit path.
  holdBackKey(true);
  menu.frame();
  EXPECT_TRUE(log.contains("Exit with no main menu registered"));
  EXPECT_EQ(stack().currentScreen(), 0);
}

TEST_F(TopBar, RegistersAndListensForTheRefreshWhileEnabled) {
  EXPECT_EQ(Game_Controller::Instance().ref_TopBarUI.get(), &bar());
  EXPECT_EQ(ActionHandler::ref_UpdateUI.size(), 1u);
  // Hiding the node takes the bar's handler off the static list; showing it adds the handler back
  // once.
  menu.node("/Canvas/TopBar").setShown(false);
  EXPECT_TRUE(ActionHandler::ref_UpdateUI.empty());
  menu.node("/Canvas/TopBar").setShown(true);
  EXPECT_EQ(ActionHandler::ref_UpdateUI.size(), 1u);
}

}  // namespace
}  // namespace quorvale
