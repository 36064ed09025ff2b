/*
 * Checks what Game_Controller writes to the preference store when a level is completed or a
 * mission is unlocked. Each row builds its own GameWorld, so store and controller start fresh and
 * a key written for one row cannot satisfy the next.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/support/game_world.h"

namespace quorvale {
namespace {

using testing::GameWorld;

TEST(ControllerProgress, CompletingALevelWritesOnlyItsOwnKey) {
  struct Row {
    std::int32_t level;
    const char* key;
  };
  const Row rows[] = {{7, "LevelsComplete7"}, {1, "LevelsComplete1"}, {12, "LevelsComplete12"}};
  for (const Row& row : rows) {
    GameWorld game;
    // Stores an unrelated key first. The expected size of 2 is this key plus the level's key, so
    // any further write would show.
    game.prefs->setInt("MyGold", 900);
    Game_Controller& gc = Game_Controller::Instance();
    gc.selected_Mission = 3;  // the key has no mission in it
    gc.selected_Level = row.level;
    gc.unlockNextLevel();
    EXPECT_EQ(game.prefs->getInt(row.key), 1) << row.key;
    EXPECT_EQ(game.prefs->size(), 2u) << "nothing but " << row.key << " was written";
    EXPECT_EQ(game.prefs->getInt("MyGold"), 900);
  }
}

TEST(ControllerProgress, UnlockingAMissionOnlyEverRaisesTheStoredNumber) {
  struct Row {
    std::optional<std::int32_t> before;  // nullopt: never written
    std::int32_t unlocked;
    std::int32_t after;
  };
  // The larger number wins: 4 with 2 stays 4, and 2 with 5 becomes 5. The nullopt row leaves the
  // key absent.
  const Row rows[] = {{4, 2, 4}, {2, 5, 5}, {std::nullopt, 3, 3}, {3, 3, 3}, {0, 1, 1}};
  for (const Row& row : rows) {
    GameWorld game;
    if (row.before) game.prefs->setInt(keys::kUnlockedMissions, *row.before);
    Game_Controller::Instance().unlockMissionNO(row.unlocked);
    EXPECT_EQ(game.prefs->getInt(keys::kUnlockedMissions, keys::kDefaultUnlockedMissions),
              row.after);
  }
}

TEST(ControllerProgress, ABoughtMissionStaysOpenAfterABuyOfAnEarlierOne) {
  GameWorld game;
  game.prefs->setInt(keys::kUnlockedMissions, 0);  // a damaged value: no mission open
  Game_Controller::Instance().unlockMissionNO(3);
  // Writing 1 over the stored 3 would close missions 2 and 3 again.
  Game_Controller::Instance().unlockMissionNO(1);
  EXPECT_EQ(game.prefs->getInt(keys::kUnlockedMissions, keys::kDefaultUnlockedMissions), 3);
}

TEST(ControllerProgress, KeyFamiliesJoinTextAndNumber) {
  EXPECT_EQ(keys::levelsCompleteKey(3), "LevelsComplete3");
  EXPECT_EQ(keys::missionLevelsKey(2), "Mission2Levels");
}

}  // namespace
}  // namespace quorvale
