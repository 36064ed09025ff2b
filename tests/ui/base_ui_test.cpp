/*
 * Loads a small canvas with a plain panel and a dialog, calls ButtonClicked on them and runs
 * frames of 0.02 s to watch the two halves of a press: the click sound at once, the action after a
 * wait in game time. The dialog hides itself on "Close", which makes the moment of the action
 * visible. The fixture's scene has the sound controller; the last test builds one without it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/world.h"
#include "ui/base_ui.h"
#include "ui/dialog_ui.h"
#include "ui_world.h"

namespace quorvale {
namespace {

// Both choices keep the Constants node and have no comma at either end, since the text after them
// begins with one.
std::string panelScene(bool withSound) {
  return std::string(R"({"nodes": [)") + (withSound ? testing::kServiceNodes : R"(
  {"name": "Settings", "components": [{"type": "Constants"}]})") +
         R"(,
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pause", "components": [{"type": "BaseUI"}], "children": [{"name": "Resume"}]},
    {"name": "Dialog", "components": [{"type": "DialogUI"}]}]}]})";
}

class ClickSequence : public ::testing::Test {
 protected:
  ClickSequence() {
    menu.load(panelScene(true));
    menu.frame();
  }
  BaseUI& pause() const { return menu.component<BaseUI>("/Canvas/Pause"); }
  BaseUI& dialog() const { return menu.component<DialogUI>("/Canvas/Dialog"); }
  qv::time::GameTime& time() const { return menu.game.world->time(); }

  testing::UiWorld menu;
};

TEST_F(ClickSequence, APlainPanelClicksWaitsAndChangesNothingWhateverTheName) {
  for (const char* name : {"Resume", "Home", "Restart", "Next", "Garage", ""}) {
    SCOPED_TRACE(name);
    menu.audio.clearEvents();
    const std::size_t keys = menu.game.prefs->size();
    pause().ButtonClicked(name);
    EXPECT_EQ(menu.oneShots(), std::vector<std::string>{"click"}) << "the click comes at once";
    // Ten frames are 0.2 s, twice the wait, so a late action or a second click would have come by
    // now.
    menu.frames(10);
    EXPECT_EQ(menu.clicks(), 1u);
    EXPECT_EQ(menu.game.world->sequences().runningCount(), 0u) << "the sequence ran to its end";
    EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
    EXPECT_TRUE(menu.shown("/Canvas/Pause/Resume"));
    EXPECT_TRUE(menu.shown("/Canvas/Dialog"));
    EXPECT_EQ(menu.game.prefs->size(), keys);
  }
}

TEST_F(ClickSequence, TheActionComesAfterATenthOfASecondOfGameTime) {
  dialog().ButtonClicked("Close");
  menu.frames(4);  // 0.08 s
  EXPECT_TRUE(menu.shown("/Canvas/Dialog"));
  menu.frames(2);  // 0.12 s
  EXPECT_FALSE(menu.shown("/Canvas/Dialog"));
  EXPECT_EQ(menu.clicks(), 1u);
}

TEST_F(ClickSequence, WhileTheGameIsPausedTheSequenceClicksAndNeverActs) {
  time().setTimeScale(0.0f);
  dialog().ButtonClicked("Close");
  EXPECT_EQ(menu.clicks(), 1u);
  // At time scale 0 these frames add no game time, so the full 0.1 s is still to come; six frames
  // at scale 1 then give 0.12 s.
  menu.frames(200);
  EXPECT_TRUE(menu.shown("/Canvas/Dialog"));

  time().setTimeScale(1.0f);
  menu.frames(6);
  EXPECT_FALSE(menu.shown("/Canvas/Dialog")) << "the wait goes on once time runs again";
}

TEST_F(ClickSequence, HidingTheScreenDuringTheWaitEndsItsSequence) {
  dialog().ButtonClicked("Close");
  menu.frame();
  // Hiding ends the wait for good: showing the dialog again does not resume it, and 0.2 s later it
  // is still there.
  menu.node("/Canvas/Dialog").setShown(false);
  menu.node("/Canvas/Dialog").setShown(true);
  menu.frames(10);
  EXPECT_TRUE(menu.shown("/Canvas/Dialog"));
}

TEST_F(ClickSequence, EveryClickRunsItsOwnSequence) {
  dialog().ButtonClicked("Close");
  menu.frames(2);
  dialog().ButtonClicked("Close");
  EXPECT_EQ(menu.game.world->sequences().runningCount(), 2u);
  EXPECT_EQ(menu.clicks(), 2u);
  // The first press has now waited 0.12 s and the second 0.08 s, so it is the first that closes
  // the dialog.
  menu.frames(4);
  EXPECT_FALSE(menu.shown("/Canvas/Dialog"));
}

TEST(ClickSequenceWithoutSound, WithoutASoundControllerTheActionStillComes) {
  testing::UiWorld menu;
  menu.load(panelScene(false));
  menu.frame();
  menu.component<DialogUI>("/Canvas/Dialog").ButtonClicked("Close");
  menu.frames(6);
  EXPECT_FALSE(menu.shown("/Canvas/Dialog"));
  EXPECT_TRUE(menu.audio.events().empty());
}

}  // namespace
}  // namespace quorvale
