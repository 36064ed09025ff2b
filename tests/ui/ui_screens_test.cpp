/*
 * Drives UIScreens through setScreen, BackPressed and the static screen event, and checks which of
 * the six screens shows, what the history holds and what is logged. Leaving a screen puts its
 * index in the history unless it is there already; Back takes the last index off and shows that
 * screen. A refused switch logs its reason and leaves the current screen as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/action_handler.h"
#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/label.h"
#include "ui/ui_screens.h"
#include "ui_world.h"

namespace quorvale {
namespace {

using History = std::vector<std::int32_t>;

// Counts what a screen's components are told, to see a refresh.
class Journal : public qv::scene::Component {
 public:
  void onEnabled() override { entries.push_back("enabled"); }
  void onDisabled() override { entries.push_back("disabled"); }
  std::vector<std::string> entries;
};

class ScreenStack : public ::testing::Test {
 protected:
  // The type has to be registered while the world is built, since the scene loaded below names it.
  ScreenStack() : menu([](qv::scene::TypeRegistry& r) { r.add<Journal>("Journal"); }) {
    // The text begins with a comma because it is pasted behind the screen's first component; it
    // lands on S0 alone.
    menu.load(testing::menuScene(R"(, {"type": "Journal"})"));
    menu.frame();
  }
  UIScreens& stack() const { return menu.component<UIScreens>("/Canvas/Screens"); }
  // The indices of the screens shown now.
  std::vector<std::int32_t> shownScreens() const {
    std::vector<std::int32_t> out;
    for (int i = 0; i < 6; ++i) {
      if (menu.shown("/Canvas/Screens/S" + std::to_string(i))) out.push_back(i);
    }
    return out;
  }
  std::string coinLabel(int screen) const {
    return menu.component<qv::ui::Label>("/Canvas/Screens/S" + std::to_string(screen) + "/Coins")
        .text();
  }

  testing::UiWorld menu;
};

// Kept apart from -1, which the table uses as a bad index.
constexpr std::int32_t kBack = -100;  // a step that presses Back instead of switching

struct Step {
  std::int32_t go;  // a screen index, or kBack
  std::int32_t current;
  History history;
};

TEST_F(ScreenStack, TheHistoryHoldsEachScreenLeftOnceAndBackPopsIt) {
  struct Row {
    const char* what;
    std::vector<Step> steps;
  };
  // In the third row Back is pressed on screen 2 while 2 is last in the history: it pops 2 and
  // stays on the same screen, and a second Back reaches 0.
  const Row rows[] = {
      {"main menu, level selection, garage, back, back",
       {{2, 2, {0}}, {3, 3, {0, 2}}, {kBack, 2, {0}}, {kBack, 0, {}}}},
      {"leaving the main menu a second time adds nothing",
       {{2, 2, {0}}, {0, 0, {0, 2}}, {4, 4, {0, 2}}, {kBack, 2, {0}}, {kBack, 0, {}}}},
      {"a screen already in the history keeps its older place",
       {{2, 2, {0}}, {0, 0, {0, 2}}, {2, 2, {0, 2}}, {kBack, 2, {0}}, {kBack, 0, {}}}},
      {"the current screen again leaves the history alone", {{0, 0, {}}, {2, 2, {0}}, {2, 2, {0}}}},
      {"an index outside the screens changes nothing",
       {{2, 2, {0}}, {6, 2, {0}}, {-1, 2, {0}}, {kBack, 0, {}}}},
      {"back with an empty history changes nothing",
       {{kBack, 0, {}}, {3, 3, {0}}, {kBack, 0, {}}, {kBack, 0, {}}}},
  };
  for (const Row& row : rows) {
    menu.load(testing::menuScene());
    menu.frame();
    // Taken inside the loop, as each load builds a new stack.
    auto& screens = stack();
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      const Step& step = row.steps[i];
      SCOPED_TRACE(std::string(row.what) + ", step " + std::to_string(i + 1));
      if (step.go == kBack) {
        screens.BackPressed();
      } else {
        screens.setScreen(step.go);
      }
      EXPECT_EQ(screens.currentScreen(), step.current);
      EXPECT_EQ(screens.history(), step.history);
      for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(menu.shown("/Canvas/Screens/S" + std::to_string(s)), s == step.current) << s;
      }
    }
  }
}

TEST_F(ScreenStack, TheOpenCasesSayWhyNothingHappened) {
  qv::log::CaptureSink log;
  stack().setScreen(9);
  EXPECT_TRUE(log.contains("cannot switch to screen 9: there are screens 0 to 5; screen 0 stays"));
  stack().BackPressed();
  EXPECT_TRUE(log.contains("Back with no screen to return to; screen 0 stays"));
}

TEST_F(ScreenStack, SwitchingToTheCurrentScreenHidesAndShowsItAgain) {
  auto& journal = menu.component<Journal>("/Canvas/Screens/S0");
  journal.entries.clear();
  stack().setScreen(0);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"disabled", "enabled"}));
  EXPECT_TRUE(stack().history().empty());

  // The journal of S0 runs on from above: the switch to 2 adds "disabled" and Back adds "enabled".
  stack().setScreen(2);
  stack().BackPressed();
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"disabled", "enabled", "disabled", "enabled"}));
}

TEST_F(ScreenStack, BackShowsTheStoredCoinsOnTheThreeLabels) {
  struct Row {
    std::optional<std::int32_t> stored;
    const char* shown;
  };
  // The row with nothing stored must come first: a stored value stays in the prefs for the rows
  // after it.
  const Row rows[] = {{std::nullopt, "0"}, {7300, "7300"}, {0, "0"}};
  for (const Row& row : rows) {
    if (row.stored) menu.game.prefs->setInt("MyGold", *row.stored);
    stack().setScreen(3);
    for (int s : {0, 2, 3}) EXPECT_EQ(coinLabel(s), "-") << "only Back refreshes them";
    stack().BackPressed();
    // Back has returned to screen 0, yet the labels on 2 and 3 are written too, although those
    // screens are hidden.
    for (int s : {0, 2, 3}) EXPECT_EQ(coinLabel(s), row.shown) << "screen " << s;
    for (int s : {0, 2, 3})
      menu.component<qv::ui::Label>("/Canvas/Screens/S" + std::to_string(s) + "/Coins")
          .setText("-");
  }
}

TEST_F(ScreenStack, TheScreenChangeEventReachesTheStackOnlyWhileItIsEnabled) {
  EXPECT_EQ(Game_Controller::Instance().ref_UIScreens.get(), &stack());
  ActionHandler::setUIScreen(2);
  EXPECT_EQ(stack().currentScreen(), 2);

  stack().setEnabled(false);
  ActionHandler::setUIScreen(3);
  EXPECT_EQ(stack().currentScreen(), 2) << "a disabled stack hears nothing";

  stack().setEnabled(true);
  ActionHandler::setUIScreen(4);
  EXPECT_EQ(stack().currentScreen(), 4);
  // The raise of 3 left no trace, so the history is 0 from the first switch and 2 from the last.
  // The list size of 1 below shows that enabling again did not register the handler twice.
  EXPECT_EQ(stack().history(), (History{0, 2})) << "one call per raise";
  EXPECT_EQ(ActionHandler::ref_UIScreens.size(), 1u);
}

TEST_F(ScreenStack, AMissingScreenIsRefusedLikeAnIndexOutsideTheArray) {
  // Index 4 is still within the array, so the refusal has to come from the node being gone, and S0
  // must stay shown.
  menu.node("/Canvas/Screens/S4").destroy();
  menu.frame();
  qv::log::CaptureSink log;
  stack().setScreen(4);
  EXPECT_EQ(stack().currentScreen(), 0);
  EXPECT_TRUE(menu.shown("/Canvas/Screens/S0"));
  EXPECT_TRUE(log.contains("cannot switch to screen 4: it is destroyed node"));
}

}  // namespace
}  // namespace quorvale
