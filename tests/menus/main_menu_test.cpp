/*
 * Runs the main menu in a small made-up scene and checks what its start sets up (coins, consent,
 * ads, music) and what its buttons, the top bar and the Back key do afterwards. A button name
 * usually clicks at once, waits a few frames and then opens a dialog, a screen or the store page,
 * so the tests look both before and after the wait. Stored preferences, the audio state and
 * Game_Controller outlast a scene load, which lets a test load the scene again to play a later
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/action_handler.h"
#include "core/game_controller.h"
#include "core/sound_request.h"
#include "menus/main_menu_ui.h"
#include "platform/input/key.h"
#include "platform/log/log.h"
#include "platform/ui/label.h"
#include "ui/top_bar_ui.h"
#include "ui/ui_screens.h"
#include "ui/ui_world.h"

namespace quorvale {
namespace {

using qv::ads::AdKind;
using qv::audio::EventKind;

// Clips come in the order they were played since the last clearEvents(), so comparing the whole
// list also catches a clip played twice.
std::vector<std::string> playedClips(const testing::UiWorld& menu) {
  std::vector<std::string> out;
  for (const auto& e : menu.audio.events()) {
    if (e.kind == EventKind::play) out.push_back(e.clip);
  }
  return out;
}

constexpr const char* kStoreLink =
    "https://play.google.com/store/apps/details?id=com.quorvale.parking";

// The leading comma joins this component to a list already begun in the scene text. Paths with a
// leading slash start at the scene's root, while the plain "Coins" is looked up below the menu's
// own node.
constexpr const char* kMainMenu = R"(, {"type": "MainMenuUI",
    "SettingDialouge": "/Canvas/Dialogs/Settings", "ExitDialouge": "/Canvas/Dialogs/Exit",
    "Video_Dialouge": "/Canvas/Dialogs/Video",
    "ref_car_selection_reward": "/Canvas/Screens/S3/Coins",
    "ref_level_selection_reward": "/Canvas/Screens/S2/Coins", "ref_main_menue_reward": "Coins"})";

// The dialogs start shown: the main menu hides them before its first frame.
constexpr const char* kDialogs = R"(,
    {"name": "Dialogs", "children": [{"name": "Settings"}, {"name": "Video"}, {"name": "Exit"}]})";

std::string mainMenuScene() {
  return testing::menuScene(kMainMenu, kDialogs);
}

class MainMenu : public ::testing::Test {
 protected:
  // The first frame has already run when a test body starts, so the coins are granted and the
  // music has played. Tests that must see the state before that frame build their own world with
  // TEST.
  MainMenu() {
    menu.load(mainMenuScene());
    menu.frame();
  }
  MainMenuUI& mainMenu() const { return menu.component<MainMenuUI>("/Canvas/Screens/S0"); }
  UIScreens& stack() const { return menu.component<UIScreens>("/Canvas/Screens"); }
  TopBarUI& bar() const { return menu.component<TopBarUI>("/Canvas/TopBar"); }
  // The names always come in this fixed order, whatever order the dialogs were opened in, so the
  // result can be compared with a plain list.
  std::vector<std::string> shownDialogs() const {
    std::vector<std::string> out;
    for (const char* d : {"Settings", "Video", "Exit"}) {
      if (menu.shown(std::string("/Canvas/Dialogs/") + d)) out.emplace_back(d);
    }
    return out;
  }
  bool exitShown() const { return menu.shown("/Canvas/TopBar/Exit"); }
  bool backShown() const { return menu.shown("/Canvas/TopBar/Back"); }

  testing::UiWorld menu;
};

std::string label(const testing::UiWorld& menu, int screen) {
  return menu.component<qv::ui::Label>("/Canvas/Screens/S" + std::to_string(screen) + "/Coins")
      .text();
}

TEST(MainMenuFirstRun, AFreshInstallGetsItsStartingCoinsOnce) {
  // An empty optional means the key isn't stored at all, which is a different case from a stored
  // 0. For the first-install mark both lead to the grant, and the grant replaces the stored coins:
  // 7300 becomes 500.
  struct Row {
    const char* what;
    std::optional<std::int32_t> firstInstall, gold;
    std::int32_t goldAfter;
  };
  const Row rows[] = {
      {"fresh install", std::nullopt, std::nullopt, 500},
      {"started before", 1, 1234, 1234},
      {"started before, no coins stored", 1, std::nullopt, 0},
      {"coins but no first-install mark", std::nullopt, 7300, 500},
      {"first-install mark still 0", 0, 7300, 500},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testing::UiWorld menu;
    // The preferences must be in place before the load, since the start reads them.
    if (row.firstInstall) menu.game.prefs->setInt("FirstInstall", *row.firstInstall);
    if (row.gold) menu.game.prefs->setInt("MyGold", *row.gold);
    menu.load(mainMenuScene());
    EXPECT_EQ(label(menu, 0), "-") << "not before the first frame";
    menu.frame();
    EXPECT_EQ(menu.game.prefs->getInt("FirstInstall"), 1);
    // The default of -1 tells a missing key from a stored 0. In the row with no coins stored, gold
    // is empty and goldAfter is 0, so -1 is expected: the labels show 0, yet nothing is written.
    EXPECT_EQ(menu.game.prefs->getInt("MyGold", -1),
              row.gold || row.goldAfter ? row.goldAfter : -1);
    const std::string shown = std::to_string(row.goldAfter);
    for (int screen : {0, 2, 3}) EXPECT_EQ(label(menu, screen), shown) << "screen " << screen;
  }
}

TEST_F(MainMenu, TheNextStartLeavesTheCoinsAlone) {
  ASSERT_EQ(menu.game.prefs->getInt("MyGold"), 500);
  // 800 differs from the starting 500, so a second grant would be noticed.
  menu.game.prefs->setInt("MyGold", 800);
  menu.load(mainMenuScene());
  menu.frame();
  EXPECT_EQ(menu.game.prefs->getInt("MyGold"), 800);
  EXPECT_EQ(label(menu, 0), "800");
}

TEST(MainMenuSetUp, ConsentAtCreationThenTheSetUpBeforeTheFirstFrame) {
  testing::UiWorld menu;
  // No frame follows the load yet, so the next three checks see only what happens at creation.
  menu.load(mainMenuScene());
  EXPECT_EQ(menu.game.prefs->getInt("ads.consent", -1), 1) << "recorded when created";
  EXPECT_FALSE(menu.ads->initialised());
  EXPECT_TRUE(menu.audio.events().empty()) << "no music before the first frame";
  menu.frame();
  EXPECT_TRUE(menu.ads->initialised());
  EXPECT_EQ(Game_Controller::Instance().ref_MainMenuUI.get(),
            &menu.component<MainMenuUI>("/Canvas/Screens/S0"));
  EXPECT_EQ(playedClips(menu), std::vector<std::string>{"menu_music"});
  for (const char* d : {"Settings", "Video", "Exit"}) {
    EXPECT_FALSE(menu.shown(std::string("/Canvas/Dialogs/") + d)) << d;
  }
}

TEST_F(MainMenu, ALaterStartLiftsTheAudioPauseAndSwitchesTheListenerBackOn) {
  // What a gameplay scene and the settings leave behind.
  requestSound(SoundRequest::listenerOff);
  menu.audio.setGlobalPause(true);
  ASSERT_EQ(menu.audio.listenerCount(), 0);
  menu.game.prefs->setInt("ads.consent", 0);  // a stored refusal is kept
  // The fixture's own start has already played the music. Clearing the events makes sure that the
  // clip found below belongs to the second start.
  menu.audio.clearEvents();

  menu.load(mainMenuScene());
  menu.frame();
  EXPECT_FALSE(menu.audio.globalPaused());
  EXPECT_EQ(menu.audio.listenerCount(), 1);
  EXPECT_EQ(menu.game.prefs->getInt("ads.consent", -1), 0);
  const auto music = std::find_if(menu.audio.events().begin(), menu.audio.events().end(),
                                  [](const auto& e) { return e.kind == EventKind::play; });
  ASSERT_NE(music, menu.audio.events().end());
  EXPECT_EQ(music->clip, "menu_music");
  // Playing the clip isn't enough: the event must also be marked as heard, with the pause lifted
  // and the listener on again.
  EXPECT_TRUE(music->heard);
}

TEST_F(MainMenu, WithSoundOffTheNextStartStaysSilentButTheMusicPlays) {
  // A stored 1 means sound off here: the button still opens its dialog, but no click is counted.
  menu.game.prefs->setInt("SoundValue", 1);
  menu.audio.setGlobalPause(true);
  menu.audio.clearEvents();
  menu.load(mainMenuScene());
  menu.frame();
  EXPECT_FALSE(menu.audio.globalPaused());
  mainMenu().ButtonClicked("Setting");
  menu.frames(6);
  EXPECT_EQ(shownDialogs(), std::vector<std::string>{"Settings"});
  EXPECT_EQ(menu.clicks(), 0u);
  EXPECT_EQ(playedClips(menu), std::vector<std::string>{"menu_music"});
}

TEST_F(MainMenu, EachNameClicksWaitsAndActsExitWithoutTheClick) {
  struct Row {
    const char* name;
    std::size_t clicks;
    std::vector<std::string> dialogs;
    std::int32_t screen;
    std::vector<std::string> opened;
  };
  // Names the menu doesn't know, such as "Shop" and the empty one, still click and then do
  // nothing. "Exit" is the one row without a click.
  const Row rows[] = {
      {"Play", 1, {}, 2, {}},
      {"MoreApps", 1, {}, 0, {kStoreLink}},
      {"RateUs", 1, {}, 0, {kStoreLink}},
      {"Setting", 1, {"Settings"}, 0, {}},
      {"FreeCoins", 1, {"Video"}, 0, {}},
      {"Exit", 0, {"Exit"}, 0, {}},
      {"Shop", 1, {}, 0, {}},
      {"", 1, {}, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new load per row clears away the dialog or screen the row before it opened. The phone is
    // not renewed, so its list of opened pages keeps growing and has to be compared by difference.
    menu.load(mainMenuScene());
    menu.frame();
    menu.audio.clearEvents();
    const std::size_t openedBefore = menu.phone.opened().size();
    mainMenu().ButtonClicked(row.name);
    EXPECT_EQ(menu.clicks(), row.clicks) << "the click comes at once, or never";
    // Four frames must be too few and six enough, so the wait ends in the fifth or sixth frame.
    // Changing the wait or the frame length means changing these counts.
    menu.frames(4);
    EXPECT_TRUE(shownDialogs().empty()) << "nothing before the wait";
    EXPECT_EQ(stack().currentScreen(), 0);
    menu.frames(2);
    EXPECT_EQ(shownDialogs(), row.dialogs);
    EXPECT_EQ(stack().currentScreen(), row.screen);
    // For "RateUs" the list already holds the page from "MoreApps": it goes from 1 to 2, and the
    // difference of 1 is what counts.
    EXPECT_EQ(menu.phone.opened().size() - openedBefore, row.opened.size());
    if (!row.opened.empty()) {
      EXPECT_EQ(menu.phone.opened().back(), row.opened.front());
    }
    EXPECT_EQ(menu.clicks(), row.clicks);
  }
}

TEST_F(MainMenu, PlaysAsksForAnInterstitialThenPlays) {
  mainMenu().Plays();
  // The ad is asked for within the call, while the change of screen still waits for the frames
  // below.
  ASSERT_EQ(menu.ads->requests().size(), 1u);
  EXPECT_EQ(menu.ads->requests()[0].kind, AdKind::interstitial);
  EXPECT_EQ(menu.clicks(), 1u);
  menu.frames(6);
  EXPECT_EQ(stack().currentScreen(), 2);
}

// A level's "Next" with no level to follow asks the menu to open on the level selection, once.
TEST(MainMenuSetUp, OpensOnTheScreenALevelAskedForOnce) {
  testing::UiWorld menu;
  // Set before the load, because the menu takes the request up during its start.
  Game_Controller::Instance().menuScreenOnStart = 2;
  menu.load(mainMenuScene());
  menu.frames(2);
  auto& stack = menu.component<UIScreens>("/Canvas/Screens");
  EXPECT_EQ(stack.currentScreen(), 2);
  EXPECT_TRUE(menu.shown("/Canvas/Screens/S2"));
  EXPECT_FALSE(menu.shown("/Canvas/Screens/S0"));
  // The request is used up by the first start, which is why the second load below opens on screen
  // 0.
  EXPECT_EQ(Game_Controller::Instance().menuScreenOnStart, 0);
  EXPECT_TRUE(playedClips(menu).size() >= 1u) << "the main menu's start still ran: its music";
  menu.load(mainMenuScene());
  menu.frames(2);
  // The component is looked up again because the earlier reference belongs to the scene that has
  // just been replaced.
  EXPECT_EQ(menu.component<UIScreens>("/Canvas/Screens").currentScreen(), 0);
}

TEST_F(MainMenu, TheTopBarShowsExitExactlyWhileTheMainMenuIsShown) {
  struct Step {
    const char* what;
    std::int32_t go;  // a screen, or -1 for Back
    bool exit;
  };
  // The steps go 2, 3, 4 and then back through 3 and 2 to 0, so Exit must return when the main
  // menu is reached by Back as well as by a direct call. No frame is run in between: the buttons
  // must swap within the call.
  const Step steps[] = {
      {"level selection", 2, false},
      {"garage", 3, false},
      {"store", 4, false},
      {"back to the garage", -1, false},
      {"back to the selection", -1, false},
      {"back to the main menu", -1, true},
      {"main menu refreshed", 0, true},
      {"garage from the top bar", 3, false},
      {"main menu again", 0, true},
  };
  ASSERT_TRUE(exitShown());
  ASSERT_FALSE(backShown());
  for (const Step& step : steps) {
    if (step.go < 0) {
      stack().BackPressed();
    } else {
      stack().setScreen(step.go);
    }
    EXPECT_EQ(exitShown(), step.exit) << step.what;
    EXPECT_EQ(backShown(), !step.exit) << step.what;
  }
}

TEST_F(MainMenu, HoldingTheBackKeyOnTheGarageWalksBackThenAsksForTheExitDialog) {
  mainMenu().ButtonClicked("Play");
  menu.frames(6);
  // Together with "Play" this leaves screens 0 and 2 behind the garage for Back to walk through.
  ActionHandler::setUIScreen(3);  // the level selection's "Next"
  ASSERT_EQ(stack().currentScreen(), 3);
  menu.audio.clearEvents();

  // The key stays down for three frames and acts in each: from 3 to 2, from 2 to 0, and then, with
  // no screen left to go back to, as the main menu's Exit.
  menu.input.pressKey(qv::input::Key::Escape);
  menu.frame();
  EXPECT_EQ(stack().currentScreen(), 2);
  EXPECT_TRUE(backShown());
  menu.frame();
  EXPECT_EQ(stack().currentScreen(), 0);
  EXPECT_TRUE(exitShown()) << "the main menu's return swaps Exit in";
  menu.frame();
  EXPECT_EQ(stack().currentScreen(), 0);
  EXPECT_TRUE(shownDialogs().empty()) << "the main menu's own wait comes first";
  menu.input.releaseKey(qv::input::Key::Escape);
  EXPECT_EQ(menu.clicks(), 3u) << "one click in each of the three frames";
  menu.frames(6);
  EXPECT_EQ(shownDialogs(), std::vector<std::string>{"Exit"});
  EXPECT_EQ(menu.clicks(), 3u) << "the main menu's Exit is silent";
}

TEST_F(MainMenu, ExitOnTheTopBarOpensTheExitDialogAfterBothWaits) {
  bar().ButtonClicked("Exit");
  EXPECT_EQ(menu.clicks(), 1u) << "the top bar's own click";
  // Two waits follow one another. The top bar's ends within these six frames and only then starts
  // the main menu's, which needs the next six.
  menu.frames(6);
  EXPECT_TRUE(shownDialogs().empty());
  menu.frames(6);
  EXPECT_EQ(shownDialogs(), std::vector<std::string>{"Exit"});
  EXPECT_EQ(menu.clicks(), 1u);
}

TEST(MainMenuWithoutServices, WithoutSoundAdsOrPhoneItWarnsAndCarriesOn) {
  testing::UiWorld menu;
  // The services are taken away before the load, so that creation and the first frame already run
  // without them.
  menu.game.world->setService<qv::ads::AdMediation>(nullptr);
  menu.game.world->setService<qv::phone::Phone>(nullptr);
  // The sink has to exist before the load, or warnings given during the start would be missed.
  qv::log::CaptureSink log;
  // This scene has no sound controller and sets only the exit dialog, so the settings dialog is
  // missing as well.
  menu.load(R"({"nodes": [{"name": "Settings", "components": [{"type": "Constants"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menu", "components": [{"type": "MainMenuUI", "ExitDialouge": "Exit"}],
       "children": [{"name": "Exit"}]}]}]})");
  menu.frame();
  auto& mainMenu = menu.component<MainMenuUI>("/Canvas/Menu");
  mainMenu.Plays();
  mainMenu.ButtonClicked("RateUs");
  mainMenu.ButtonClicked("Exit");
  // Asked for while "Exit" is still waiting. The missing settings dialog must give a warning and
  // not keep the exit dialog from opening.
  mainMenu.ButtonClicked("Setting");
  menu.frames(6);
  EXPECT_TRUE(menu.shown("/Canvas/Menu/Exit"));
  EXPECT_EQ(menu.game.prefs->getInt("MyGold"), 500);
  for (const char* line :
       {"no sound controller is registered to play the menu music", "there is no ad package",
        "there is no phone to open the store page", "SettingDialouge is nothing"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
}

}  // namespace
}  // namespace quorvale
