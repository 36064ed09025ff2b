/*
 * Checks the Constants component against a real preference store: what it reads from an empty
 * store, what its setters write, and which copy remains when a second scene brings another. The
 * fixture loads a Menu scene holding the component, and the tests reach it through
 * Game_Controller::Instance().ref_Constants, so that reference has to be filled by the load. The
 * last test does without the fixture, because it takes the store away from the world.
 */
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/support/game_world.h"

namespace quorvale {
namespace {

using testing::GameWorld;

class ConstantsTest : public ::testing::Test {
 protected:
  ConstantsTest() {
    game.writeScene("Menu", R"({"nodes": [{"name": "Settings", "components": [
        {"type": "Constants"}, {"type": "EventManager"}]}]})");
    game.loadScene("Menu");
  }
  Constants& constants() { return *Game_Controller::Instance().ref_Constants.get(); }

  GameWorld game;
};

TEST_F(ConstantsTest, AFreshInstallReadsSensitivityHalfAndBothSwitchesOn) {
  EXPECT_FLOAT_EQ(constants()._Get_Sensitivity_Bar(), 0.5f);
  EXPECT_TRUE(constants()._Get_Sound_Status());
  EXPECT_TRUE(constants()._Get_Music_Status());
  EXPECT_FALSE(Constants::isDialougeScreen);
  EXPECT_EQ(game.prefs->size(), 0u) << "reading writes nothing";

  constants()._Set_Sensitivity_Bar(0.8f);
  EXPECT_FLOAT_EQ(game.prefs->getFloat("Rotation_Sensitivity"), 0.8f);
  EXPECT_FLOAT_EQ(constants()._Get_Sensitivity_Bar(), 0.8f);
}

TEST_F(ConstantsTest, SwitchValuesAboveOneAreStoredAsOneAndOnlyZeroMeansOn) {
  struct Row {
    std::int32_t given;
    std::int32_t stored;
    bool on;
  };
  // The stored switch is inverted, 0 being on. 7 is cut to 1, while -1 is kept as given and still
  // reads as off.
  const Row rows[] = {{7, 1, false}, {2, 1, false}, {1, 1, false}, {0, 0, true}, {-1, -1, false}};
  for (const Row& row : rows) {
    constants()._Set_Sound_Status(row.given);
    // 99 is a fallback that no row stores, so a setter that wrote nothing would fail here.
    EXPECT_EQ(game.prefs->getInt("SoundValue", 99), row.stored) << "sound " << row.given;
    EXPECT_EQ(constants()._Get_Sound_Status(), row.on) << "sound " << row.given;
    constants()._Set_Music_Status(row.given);
    EXPECT_EQ(game.prefs->getInt("MusicValue", 99), row.stored) << "music " << row.given;
    EXPECT_EQ(constants()._Get_Music_Status(), row.on) << "music " << row.given;
  }
}

TEST_F(ConstantsTest, ALaterSceneLosesItsOwnCopyWithEverythingOnItsNode) {
  Constants* first = &constants();
  game.writeScene("City", R"({"nodes": [{"name": "Settings", "components": [
      {"type": "Constants"}, {"type": "EventManager"}]}, {"name": "Road"}]})");
  game.loadScene("City");
  game.frame();
  EXPECT_EQ(game.world->findComponents<Constants>().size(), 1u);
  // Comparing addresses shows that the survivor is the first scene's object and not a new one with
  // equal settings.
  EXPECT_EQ(&constants(), first);
  EXPECT_TRUE(first->node().survivesLoads());
  EXPECT_EQ(game.world->findComponents<EventManager>().size(), 1u)
      << "the copy's node went with all of its components";
  EXPECT_NE(game.world->find("/Road"), nullptr) << "the rest of the scene stays";
}

TEST(ConstantsWithoutStore, SettingsNeedThePreferenceStore) {
  GameWorld game;
  // The world itself stays current; only the store is gone. Setter and getter must both throw
  // rather than fall back to a default.
  game.world->setService<qv::prefs::PrefStore>(nullptr);
  Constants& c = game.world->createNode("Settings").addComponent<Constants>();
  EXPECT_THROW(c._Set_Sound_Status(0), std::logic_error);
  EXPECT_THROW((void)c._Get_Music_Status(), std::logic_error);
}

}  // namespace
}  // namespace quorvale
