// The exit dialog, the free-coins video dialog and the share and rate buttons: what reaches the
// phone, and when.

#include <gtest/gtest.h>

#include <string>

#include "menus/exit_screen.h"
#include "menus/share_rateus.h"
#include "menus/video_screen.h"
#include "platform/ui/image.h"
#include "ui/ui_world.h"

namespace quorvale {
namespace {

using testing::UiWorld;

// The iD values run 2, 0, 1 while the places in the row run 0, 1, 2, so no entry has an iD equal
// to its place, and a lookup by the wrong one opens the wrong game.
const char* kDialogs = R"({"nodes": [
  {"name": "Exit", "components": [{"type": "Exit_Screen", "ref_Hot_Games": [
      {"item_Name": "Tow", "iD": 2, "game_Sprite": "tow", "game_Image": "G0",
       "game_Link": "https://example.org/tow"},
      {"item_Name": "Bus", "iD": 0, "game_Sprite": "bus", "game_Image": "G1",
       "game_Link": "https://example.org/bus"},
      {"item_Name": "Taxi", "iD": 1, "game_Sprite": "taxi", "game_Image": "G2",
       "game_Link": "https://example.org/taxi"}]}],
   "children": [{"name": "G0", "components": [{"type": "Image"}]},
     {"name": "G1", "components": [{"type": "Image"}]},
     {"name": "G2", "components": [{"type": "Image"}]}]},
  {"name": "Video", "components": [{"type": "Video_Screen"}]},
  {"name": "Share", "components": [{"type": "share_rateus"}]}]})";

class OutsideWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(kDialogs, "Dialogs");
    w.frame();
  }
  Exit_Screen& exit() { return w.component<Exit_Screen>("/Exit"); }

  UiWorld w;
};

TEST_F(OutsideWorldTest, NoClosesTheDialogAfterTheWait) {
  // The call only starts the wait: the dialog must still be up right after it, and eight frames
  // are enough to outlast it.
  exit().BaiscButton("NO");
  EXPECT_TRUE(w.shown("/Exit"));
  w.frames(8);
  EXPECT_FALSE(w.shown("/Exit"));
  EXPECT_FALSE(w.phone.quitRequested());
}

TEST_F(OutsideWorldTest, YesQuitsAfterTheWait) {
  exit().BaiscButton("YES");
  EXPECT_FALSE(w.phone.quitRequested());
  w.frames(8);
  EXPECT_TRUE(w.phone.quitRequested());
  // The test phone only records the quit request and the world keeps running, so the same dialog
  // can be given a name it doesn't know, which must leave it open.
  exit().BaiscButton("MAYBE");
  w.frames(8);
  EXPECT_TRUE(w.shown("/Exit"));
}

TEST_F(OutsideWorldTest, AnEntryIsOpenedByItsPlaceInTheRowNotItsId) {
  // Place 2 is Taxi, whose iD is 1. Going by iD 2 would open the tow page instead.
  exit().ButtonClicked(2);
  w.frames(8);
  ASSERT_EQ(w.phone.opened().size(), 1u);
  EXPECT_EQ(w.phone.opened().front(), "https://example.org/taxi");
  // The places end at 2, so 3 is the first one past the row. The count staying at 1 shows that
  // nothing more was opened.
  exit().ButtonClicked(3);  // no such entry
  w.frames(8);
  EXPECT_EQ(w.phone.opened().size(), 1u);
}

TEST_F(OutsideWorldTest, EveryShowPutsThePicturesIn) {
  auto& first = w.component<qv::ui::Image>("/Exit/G0");
  EXPECT_EQ(first.sprite.name, "tow");
  // Without this change the last check on the name would pass even if the second show did nothing,
  // because "tow" would be left from the first.
  first.sprite.name = "changed";
  w.node("/Exit").setShown(false);
  w.node("/Exit").setShown(true);
  EXPECT_EQ(first.sprite.name, "tow");
  EXPECT_EQ(w.component<qv::ui::Image>("/Exit/G2").sprite.name, "taxi");
}

TEST_F(OutsideWorldTest, TheVideoDialogClosesOnBackOnly) {
  auto& video = w.component<Video_Screen>("/Video");
  video.ButtonClicked("OK");
  w.frames(8);
  EXPECT_TRUE(w.shown("/Video"));
  video.ButtonClicked("BACK");
  w.frames(8);
  EXPECT_FALSE(w.shown("/Video"));
}

TEST_F(OutsideWorldTest, ShareSendsTheTitleAndStorePageAtTheEndOfTheFrame) {
  auto& share = w.component<share_rateus>("/Share");
  share.OnAndroidTextSharingClick();
  // The share isn't sent inside the click, it goes out while the next frame runs.
  EXPECT_TRUE(w.phone.shares().empty());
  w.frame();
  ASSERT_EQ(w.phone.shares().size(), 1u);
  const auto& sent = w.phone.shares().front();
  EXPECT_EQ(sent.subject, "Quorvale");
  EXPECT_EQ(sent.body, w.phone.storeLink());
  EXPECT_EQ(sent.chooserTitle, "Share Via");
  // Comparing with storeLink() alone would also pass if both were empty, so part of the address is
  // checked as well.
  EXPECT_NE(sent.body.find("/store/apps/details?id="), std::string::npos);
}

TEST_F(OutsideWorldTest, RateOpensTheSameStorePage) {
  // No frame is run here: unlike sharing, rating opens the page within the call.
  w.component<share_rateus>("/Share").RateUs();
  ASSERT_EQ(w.phone.opened().size(), 1u);
  EXPECT_EQ(w.phone.opened().front(), w.phone.storeLink());
}

}  // namespace
}  // namespace quorvale
