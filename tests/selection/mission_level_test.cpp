// Screen 2: the mission list with its locks and pop-up, the mission carousel, and the level list
// with its locks from the completion keys, its highlight and "Next".

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "selection/change_mission_sprites.h"
#include "selection/level_selection_ui.h"
#include "selection/mission_selection_ui.h"
#include "selection_world.h"
#include "ui/ui_screens.h"

namespace quorvale {
namespace {

using testing::makeSelectionWorld;
using testing::selectionScene;
using testing::UiWorld;

// Drives the mission list, the picture carousel and the level list of a small generated scene
// through their public click methods. A test writes the saved values it needs, opens screen 2,
// which draws the lists from them, then clicks and waits before it looks at nodes, saved values
// and the shared game controller. The lists meet in that controller: choosing a mission there
// resets the chosen level and redraws the level tiles. Missions and levels count from 1 in calls
// and from 0 in node names.
const std::string kScreen = "/Canvas/Screens/S2/";

class SelectionScreenTest : public ::testing::Test {
 protected:
  // Loads the menu and opens screen 2, as the main menu's "Play" does.
  void open(int missions = 3, const std::vector<int>& prices = {0, 300, 900}, int levels = 5,
            int skipLevel = 0) {
    // Saved values must be in place before this point, since the lists are read and drawn while
    // the scene loads and the screen opens.
    w.load(selectionScene(missions, prices, levels, 3, skipLevel));
    w.frame();
    stack().setScreen(2);
    // Gives the newly shown screen a frame to draw itself before a test looks at it.
    w.frame();
  }
  // Reaches the stack through the controller's reference, so it is valid only after open() has
  // loaded the scene.
  UIScreens& stack() { return *Game_Controller::Instance().ref_UIScreens; }
  Mission_SelectionUI& missions() { return w.component<Mission_SelectionUI>(kScreen + "Missions"); }
  Level_SelectionUI& levels() { return w.component<Level_SelectionUI>(kScreen + "Levels"); }
  bool shown(const std::string& relative) { return w.shown(kScreen + relative); }
  std::string text(const std::string& relative) {
    return w.component<qv::ui::Label>(kScreen + relative).text();
  }
  bool levelOpen(int level) {
    // Open means that the tile's Button is enabled. Node names count from 0, so level 3 is read
    // from L2. The lock image is a separate node with its own check.
    return w.component<qv::ui::Button>(kScreen + "Levels/L" + std::to_string(level - 1)).enabled();
  }
  bool levelLockShown(int level) { return shown("Levels/Lock" + std::to_string(level - 1)); }
  std::string levelSprite(int level) {
    return w.component<qv::ui::Image>(kScreen + "Levels/L" + std::to_string(level - 1)).sprite.name;
  }
  // Waits out a click sequence.
  void afterClick() { w.frames(8); }

  UiWorld w = makeSelectionWorld();
};

struct UnlockedCase {
  // Empty means the key is absent, which differs from a stored 0: absent leaves one mission
  // available, 0 leaves none.
  std::optional<std::int32_t> stored;
  int available;
};

class MissionLockTest : public SelectionScreenTest,
                        public ::testing::WithParamInterface<UnlockedCase> {};

TEST_P(MissionLockTest, TheStoredCountOpensMissionsFromTheFirst) {
  // Leaves the key unwritten for the empty case, so the default is what gets tested.
  if (GetParam().stored) w.game.prefs->setInt(keys::kUnlockedMissions, *GetParam().stored);
  open(5, {});
  EXPECT_EQ(missions().availableCount(), GetParam().available);
  // Lock image and availability flag must agree on each entry. With 3 available, indexes 0 to 2
  // are unlocked and 3 and 4 are locked.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shown("Missions/MLock" + std::to_string(i)), i >= GetParam().available) << i;
    EXPECT_EQ(missions().ref_total_missions[static_cast<std::size_t>(i)].is_Available,
              i < GetParam().available)
        << i;
  }
  EXPECT_EQ(Game_Controller::Instance().totalMissions, 5);
}

// The count is held between 0 and the list's length: 9 gives 5 in a list of five, and -2 gives 0.
INSTANTIATE_TEST_SUITE_P(Stored, MissionLockTest,
                         ::testing::Values(UnlockedCase{std::nullopt, 1}, UnlockedCase{9, 5},
                                           UnlockedCase{5, 5}, UnlockedCase{3, 3},
                                           UnlockedCase{0, 0}, UnlockedCase{-2, 0}));

TEST_F(SelectionScreenTest, ChoosingAnAvailableMissionSelectsItAndResetsTheLevelList) {
  w.game.prefs->setInt(keys::kUnlockedMissions, 2);
  open();
  // Moves the level away from 1 first; without this the reset to level 1 could not be told from
  // the starting state.
  levels().ButtonClicked(4);
  afterClick();
  ASSERT_EQ(Game_Controller::Instance().selected_Level, 4);
  missions().ButtonClicked(2);
  // A click acts only after its wait, so right after the call the old mission must still be
  // selected.
  EXPECT_EQ(Game_Controller::Instance().selected_Mission, 1);  // not before the wait
  afterClick();
  EXPECT_EQ(Game_Controller::Instance().selected_Mission, 2);
  EXPECT_EQ(stack().currentScreen(), 2);
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 1);
  EXPECT_EQ(levels().highlightedLevel(), 1);
  EXPECT_FALSE(shown("Missions/PopUp"));
}

struct LockedTapCase {
  std::int32_t coins;
  bool unlocks;
};

class LockedMissionTest : public SelectionScreenTest,
                          public ::testing::WithParamInterface<LockedTapCase> {};

// The same tap covers both outcomes, and the pop-up appears in each with its own texts. Paying
// changes the gold, the stored count and the lock; a refusal leaves all three as they were.
TEST_P(LockedMissionTest, ALockedMissionOpensForItsPriceOrExplainsWhyNot) {
  w.game.prefs->setInt(keys::kMyGold, GetParam().coins);
  open();
  missions().ButtonClicked(2);  // price 300
  afterClick();
  const bool unlocks = GetParam().unlocks;
  EXPECT_TRUE(shown("Missions/PopUp"));
  EXPECT_EQ(text("Missions/PopUp/Heading"), unlocks ? "Congratulation" : "Not enough Coins");
  EXPECT_EQ(text("Missions/PopUp/Message"), unlocks
                                                ? "You have successfully unlocked the next Mission."
                                                : "Go to sotre and purchase some Coins.");
  // With 500 coins 200 remain, with exactly 300 none, and with 299 the balance stays untouched.
  EXPECT_EQ(w.game.prefs->getInt(keys::kMyGold, 0),
            unlocks ? GetParam().coins - 300 : GetParam().coins);
  // A refused tap must not even create the key, so its presence is checked and not just its value.
  EXPECT_EQ(w.game.prefs->has(keys::kUnlockedMissions), unlocks);
  if (unlocks) {
    EXPECT_EQ(w.game.prefs->getInt(keys::kUnlockedMissions, 0), 2);
  }
  EXPECT_EQ(shown("Missions/MLock1"), !unlocks);
  EXPECT_EQ(Game_Controller::Instance().selected_Mission, 1);  // unlocking selects nothing
  if (unlocks) {
    // The level list has its own coin label, which has to follow the payment made in the mission
    // list.
    EXPECT_EQ(text("Levels/Coins"), std::to_string(GetParam().coins - 300));
  }
}

// 300 and 299 sit on either side of the price: having exactly enough is enough.
INSTANTIATE_TEST_SUITE_P(Coins, LockedMissionTest,
                         ::testing::Values(LockedTapCase{300, true}, LockedTapCase{299, false},
                                           LockedTapCase{500, true}, LockedTapCase{0, false}));

TEST_F(SelectionScreenTest, AnUnlockedMissionCanBeChosenAtTheNextTap) {
  w.game.prefs->setInt(keys::kMyGold, 1000);
  open();
  missions().ButtonClicked(3);
  afterClick();
  // Closes the pop-up left by the unlocking, as a player would before tapping again.
  missions().Disable_POPUP();
  EXPECT_FALSE(shown("Missions/PopUp"));
  missions().ButtonClicked(3);
  afterClick();
  EXPECT_EQ(Game_Controller::Instance().selected_Mission, 3);
  // The price is 900, so 1000 leaves 100. The second tap finds the mission available and selects
  // it without charging.
  EXPECT_EQ(w.game.prefs->getInt(keys::kMyGold, 0), 100);  // paid once
}

struct CarouselCase {
  const char* steps;  // n = next, b = back
  int shownPicture;
};

class CarouselTest : public SelectionScreenTest,
                     public ::testing::WithParamInterface<CarouselCase> {};

// Starts at picture 0 and plays the steps in order, then checks that exactly the picture reported
// is the one visible.
TEST_P(CarouselTest, ShowsOnePictureAndWrapsAtBothEnds) {
  open();
  auto& carousel = w.component<change_Mission_Sprites>(kScreen + "Pictures");
  for (const char* s = GetParam().steps; *s != '\0'; ++s) {
    if (*s == 'n') carousel.Next_button();
    if (*s == 'b') carousel.Back_button();
  }
  EXPECT_EQ(carousel.shownPicture(), GetParam().shownPicture);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shown("Pictures/P" + std::to_string(i)), i == GetParam().shownPicture) << i;
  }
  // Leafing through the pictures is only a display and must not change the selected mission.
  EXPECT_EQ(Game_Controller::Instance().selected_Mission, 1);
}

// In a ring of three, "nnn" goes 1, 2, 0 and "bb" goes 2, 1; "nbn" goes 1, 0, 1.
INSTANTIATE_TEST_SUITE_P(Steps, CarouselTest,
                         ::testing::Values(CarouselCase{"", 0}, CarouselCase{"nn", 2},
                                           CarouselCase{"nnn", 0}, CarouselCase{"b", 2},
                                           CarouselCase{"bb", 1}, CarouselCase{"nbn", 1}));

struct LevelLockCase {
  std::map<std::string, std::int32_t> stored;
  // Level 1 is left out because it is open whatever is stored; the test checks it separately.
  std::vector<int> open;  // levels 2 to 5 that are open
};

class LevelLockTest : public SelectionScreenTest,
                      public ::testing::WithParamInterface<LevelLockCase> {};

// Level n depends on the key numbered n - 1 alone, so levels can open with gaps between them.
TEST_P(LevelLockTest, EachLevelOpensByTheKeyOfTheLevelBefore) {
  for (const auto& [key, value] : GetParam().stored) w.game.prefs->setInt(key, value);
  open();
  EXPECT_TRUE(levelOpen(1));
  EXPECT_FALSE(levelLockShown(1));
  for (int level = 2; level <= 5; ++level) {
    const bool expected =
        std::find(GetParam().open.begin(), GetParam().open.end(), level) != GetParam().open.end();
    EXPECT_EQ(levelOpen(level), expected) << level;
    EXPECT_EQ(levelLockShown(level), !expected) << level;
  }
}

// A stored 1 is what opens a level; 2 and 0 do not. LevelsComplete3 alone opens level 4 while 2
// and 3 stay locked, and LevelsComplete5 opens nothing, as the list ends at level 5.
INSTANTIATE_TEST_SUITE_P(
    Keys, LevelLockTest,
    ::testing::Values(LevelLockCase{{}, {}}, LevelLockCase{{{"LevelsComplete3", 1}}, {4}},
                      LevelLockCase{{{"LevelsComplete1", 2}}, {}},
                      LevelLockCase{{{"LevelsComplete1", 1}, {"LevelsComplete2", 1}}, {2, 3}},
                      LevelLockCase{{{"LevelsComplete5", 1}}, {}},
                      LevelLockCase{{{"LevelsComplete4", 1}, {"LevelsComplete2", 0}}, {5}}));

// The completion keys carry no mission number, so LevelsComplete1 opens level 2 in each of the
// three missions.
TEST_F(SelectionScreenTest, TheLocksAreTheSameInEveryMission) {
  w.game.prefs->setInt(keys::kUnlockedMissions, 3);
  w.game.prefs->setInt("LevelsComplete1", 1);
  open();
  for (int mission = 1; mission <= 3; ++mission) {
    missions().ButtonClicked(mission);
    afterClick();
    EXPECT_TRUE(levelOpen(2)) << mission;
    EXPECT_FALSE(levelOpen(3)) << mission;
  }
}

TEST_F(SelectionScreenTest, EachTileShowsTheStarsItsLevelEarnedInTheSelectedMission) {
  w.game.prefs->setInt(keys::kUnlockedMissions, 2);
  // Star keys take the mission first and then the level, so unlike the locks, stars are kept per
  // mission.
  w.game.prefs->setInt(keys::levelStarsKey(2, 1), 3);
  w.game.prefs->setInt(keys::levelStarsKey(2, 2), 1);
  w.game.prefs->setInt(keys::levelStarsKey(1, 1), 2);
  open();
  // The stars of tile `level`: empty while its row is hidden, else a letter a star.
  auto stars = [&](int level) {
    const std::string row = "Levels/Stars" + std::to_string(level - 1);
    if (!shown(row)) return std::string();
    std::string out;
    for (int i = 0; i < 3; ++i) {
      const auto& star = w.component<qv::ui::Image>(kScreen + row + "/S" + std::to_string(i));
      // Any other sprite becomes "?", which matches no expected row and makes a missing star
      // picture visible in the failure.
      out += star.sprite.name == "star" ? "*" : star.sprite.name == "nostar" ? "." : "?";
    }
    return out;
  };
  // Mission 2 comes first on purpose of the redraw: level 2 shows one star there, and switching to
  // mission 1 has to hide that row again.
  for (const auto& [mission, expected] : std::vector<std::pair<int, std::vector<std::string>>>{
           {2, {"***", "*..", "", ""}}, {1, {"**.", "", "", ""}}}) {
    missions().ButtonClicked(mission);
    afterClick();
    for (int level = 1; level <= 4; ++level) {
      EXPECT_EQ(stars(level), expected[static_cast<std::size_t>(level - 1)])
          << "mission " << mission << " level " << level;
    }
  }
}

TEST_F(SelectionScreenTest, AnEntryThatCannotShowItsLockIsSkippedOnlyWhenLocking) {
  // Level 3 has neither lock image nor button. Locked, it is skipped and level 4 still locks.
  open(3, {}, 5, 3);
  // Nothing is stored, so levels 2 to 5 are to be locked; a lock on level 4 shows that the redraw
  // went on past level 3.
  EXPECT_TRUE(levelLockShown(4));
  EXPECT_FALSE(levelOpen(4));
}

TEST_F(SelectionScreenTest, AnEntryThatCannotBeOpenedEndsTheRedraw) {
  // Makes level 3 due to open, which needs the Button that its entry lacks.
  w.game.prefs->setInt("LevelsComplete2", 1);
  // Must exist before open(), because the redraw that reports the failure runs inside it.
  qv::log::CaptureSink log;
  open(3, {}, 5, 3);
  // The redraw stopped at level 3, so level 4 stays as the scene drew it.
  EXPECT_FALSE(levelLockShown(4));
  // Level 4 has no key that opens it; it is enabled only because the redraw never reached it and
  // the scene starts with enabled buttons and hidden locks.
  EXPECT_TRUE(levelOpen(4));
  EXPECT_TRUE(log.contains("has no Button")) << "the failure is reported";
}

// With nothing stored, one tile carries the clicked sprite and the loading node is hidden, though
// the scene itself leaves it shown.
TEST_F(SelectionScreenTest, AFreshInstallHighlightsAndSelectsLevelOne) {
  open();
  EXPECT_EQ(levelSprite(1), "clicked");
  for (int level = 2; level <= 5; ++level) EXPECT_EQ(levelSprite(level), "normal");
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 1);
  EXPECT_EQ(Game_Controller::Instance().totalLevels, 5);
  EXPECT_FALSE(shown("Levels/Loading"));
}

TEST_F(SelectionScreenTest, ALevelAndNextLeadToTheGarageAndComingBackStartsAtLevelOne) {
  open();
  levels().ButtonClicked(5);
  afterClick();
  EXPECT_EQ(levelSprite(5), "clicked");
  EXPECT_EQ(levelSprite(1), "normal");
  // "Next" has the same wait as a tile click, so the screen changes only after the frames that
  // follow.
  levels().BasicButtonClick("Next");
  EXPECT_EQ(stack().currentScreen(), 2);  // not before the wait
  afterClick();
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 5);
  EXPECT_EQ(stack().currentScreen(), 3);
  // Going back from screen 3 shows the level list again, and that showing resets both the choice
  // and the highlight to level 1.
  stack().BackPressed();
  w.frame();
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 1);
  EXPECT_EQ(levelSprite(1), "clicked");
  EXPECT_EQ(levelSprite(5), "normal");
}

TEST_F(SelectionScreenTest, OtherNamesAndLevelsOutsideTheListDoNothing) {
  open();
  levels().BasicButtonClick("Back");
  // The list has five levels, so 9 is out of range and must leave selection and highlight alone.
  levels().ButtonClicked(9);
  afterClick();
  EXPECT_EQ(stack().currentScreen(), 2);
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 1);
  EXPECT_EQ(levels().highlightedLevel(), 1);
}

}  // namespace
}  // namespace quorvale
