// The store: the tab reset at every show, tab switching, item presses that change nothing, the
// purchase-result dialog and its flag, and the continue button without the wait.

#include <gtest/gtest.h>

#include <string>

#include "core/constants.h"
#include "core/game_controller.h"
#include "menus/store_screen_ui.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "ui/ui_screens.h"
#include "ui/ui_world.h"

namespace quorvale {
namespace {

using testing::menuScene;
using testing::UiWorld;

// The text opens with a comma because menuScene puts it behind other nodes in a list. The order in
// ref_Btns and ref_Pannles is the tab index, so the two lists have to match entry by entry.
const char* kStore = R"(, {"name": "Store", "shown": false, "components": [
    {"type": "Store_ScreenUI", "ref_Btns": ["Tab0", "Tab1"], "ref_Pannles": ["Panel0", "Panel1"],
     "Video_Dialouge": "Video", "congrats_Dialouge_Btns": "Result/Congrats",
     "not_Enough_Cash_Dialouge_Btns": "Result/NotEnough", "videoBtn": "VideoButton",
     "IsPurchaseSuccessDialouge": "Result", "Continue_Btn": "Continue", "LoadingScreen": "Loading"}],
    "children": [
      {"name": "Tab0", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Tab1", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Panel0"}, {"name": "Panel1"}, {"name": "Video", "shown": false},
      {"name": "Result", "children": [{"name": "Congrats"}, {"name": "NotEnough"}]},
      {"name": "VideoButton"}, {"name": "Continue"}, {"name": "Loading"}]})";

// SetUp runs the first frame with the store hidden and only then shows it, so each test begins
// just after a show, on the second tab.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(menuScene("", kStore));
    w.frame();
    showStore(true);
  }
  void showStore(bool shown) {
    w.node("/Canvas/Store").setShown(shown);
    w.frame();
  }
  Store_ScreenUI& store() { return w.component<Store_ScreenUI>("/Canvas/Store"); }
  bool tabInteractable(int tab) {
    return w.component<qv::ui::Button>("/Canvas/Store/Tab" + std::to_string(tab)).interactable();
  }
  bool shown(const std::string& relative) { return w.shown("/Canvas/Store/" + relative); }
  // Checks the rule the tabs keep: the selected one cannot be pressed, its panel is the only one
  // shown, and selectedTab() agrees with both.
  void expectTab(int selected) {
    for (int tab = 0; tab < 2; ++tab) {
      EXPECT_EQ(tabInteractable(tab), tab != selected) << tab;
      EXPECT_EQ(shown("Panel" + std::to_string(tab)), tab == selected) << tab;
    }
    EXPECT_EQ(store().selectedTab(), selected);
  }
  // Button presses act only after a short wait; eight frames are enough to outlast it. Checks made
  // without this call see the state before the press took effect.
  void afterClick() { w.frames(8); }

  UiWorld w;
};

class StoreReopenTest : public StoreTest, public ::testing::WithParamInterface<int> {};

// Left on tab 0, the store has to change back to tab 1; left on tab 1, it has to stay there.
// Without the first case a store that merely remembered its tab would pass.
TEST_P(StoreReopenTest, EveryShowSelectsTheSecondTab) {
  store().ButtonClicked(GetParam());
  afterClick();
  expectTab(GetParam());
  showStore(false);
  showStore(true);
  expectTab(1);
}

INSTANTIATE_TEST_SUITE_P(LeftOnTab, StoreReopenTest, ::testing::Values(0, 1));

TEST_F(StoreTest, ShowingHidesTheOverlaysAndStartingHidesTheVideoButton) {
  // None of these four nodes is marked hidden in the scene text, so it is the store that has to
  // hide them.
  EXPECT_FALSE(shown("Loading"));
  EXPECT_FALSE(shown("Result/Congrats"));
  EXPECT_FALSE(shown("Result/NotEnough"));
  EXPECT_FALSE(shown("VideoButton"));
  EXPECT_EQ(Game_Controller::Instance().ref_Store_ScreenUI.getIfAlive(), &store());
}

TEST_F(StoreTest, TabsSwitchAfterTheWaitAndTheSecondPressRestoresTheOpeningState) {
  store().ButtonClicked(0);
  expectTab(1);  // not yet
  afterClick();
  expectTab(0);
  store().ButtonClicked(1);
  afterClick();
  expectTab(1);
  store().ButtonClicked(1);  // the selected tab stays selected
  afterClick();
  expectTab(1);
}

TEST_F(StoreTest, AnItemPressOnlyReportsItsIndex) {
  qv::log::CaptureSink log;
  w.game.prefs->setInt("MyGold", 700);
  // The snapshot is compared by the number of keys, which catches a purchase record being added;
  // the gold is checked by value, since spending it would add no key.
  const auto keysBefore = w.game.prefs->entries();
  store().SubItemClicked(3);
  afterClick();
  EXPECT_TRUE(log.contains("the child index is equal to = 3"));
  EXPECT_EQ(w.game.prefs->entries().size(), keysBefore.size());
  EXPECT_EQ(w.game.prefs->getInt("MyGold", 0), 700);
  expectTab(1);
}

TEST_F(StoreTest, TheDialogFlagFollowsThePurchaseDialog) {
  // popUP_Status acts at once, unlike the button press below it, which needs the wait. The flag is
  // static on Constants, so it can be read without the store and has to be reset whenever the
  // dialog closes.
  store().popUP_Status(true);
  EXPECT_TRUE(Constants::isDialougeScreen);
  EXPECT_TRUE(shown("Result"));
  store().BasicButtonClicked("Cancel");
  afterClick();
  EXPECT_FALSE(Constants::isDialougeScreen);
  EXPECT_FALSE(shown("Result"));
}

// The dialog has to close, and its flag drop, before the player moves on; a flag left set would
// still claim an open dialog on screen 4.
TEST_F(StoreTest, StoreClosesTheDialogAndShowsScreenFour) {
  store().popUP_Status(true);
  store().BasicButtonClicked("Store");
  afterClick();
  EXPECT_FALSE(Constants::isDialougeScreen);
  EXPECT_FALSE(shown("Result"));
  EXPECT_EQ(Game_Controller::Instance().ref_UIScreens->currentScreen(), 4);
}

TEST_F(StoreTest, VideoOpensTheVideoDialog) {
  store().BasicButtonClicked("Video");
  afterClick();
  EXPECT_TRUE(shown("Video"));
  // A name the store does not know is ignored, so the video dialog opened before it stays up.
  store().BasicButtonClicked("Unknown");
  afterClick();
  EXPECT_TRUE(shown("Video"));
}

TEST_F(StoreTest, ContinueShowsScreenFiveAtOnceWithTheClick) {
  const std::size_t clicks = w.clicks();
  // There is no afterClick() here on purpose: the screen has to change inside the call itself. The
  // count taken before it leaves out clicks from setting up.
  store().continueBtn();
  EXPECT_EQ(Game_Controller::Instance().ref_UIScreens->currentScreen(), 5);
  EXPECT_EQ(w.clicks(), clicks + 1);
}

TEST_F(StoreTest, ATabOutsideTheRowChangesNothing) {
  // Only 0 and 1 exist. An index past the row must neither reach into the lists nor leave the
  // store without a selected tab.
  store().ButtonClicked(4);
  afterClick();
  expectTab(1);
}

}  // namespace
}  // namespace quorvale
