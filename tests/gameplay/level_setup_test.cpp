/*
 * Checks the state a level is in once its scene has started: texts, countdown, vehicle, steering
 * controls, coins and sound. A test stores the player's choices before start(), because the set-up
 * reads them, and then looks at the HUD and the nodes. Part of the set-up happens while the scene
 * is created and the rest in the first frame, so it matters whether a check stands before or after
 * frame(). Levels count from 1, vehicles from 0.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/level_meta_handler.h"
#include "gameplay_world.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/pref_store.h"
#include "platform/vehicle/vehicle_settings.h"

namespace quorvale {
namespace {

using testing::GameplayWorld;
using testing::LotOptions;
using testing::lotScene;

struct LevelTexts {
  int level;
  const char* objective;
  // The countdown, the time texts and the total are separate entries that cannot be worked out
  // from one another: level 12 counts down 38 s, shows a time score of 44 and a total of 75.
  float countdown;
  const char* timeAlloted;
  const char* timeScore;  // what the failed panel's time score shows
  const char* total;
};

class LevelTable : public ::testing::TestWithParam<LevelTexts> {};

TEST_P(LevelTable, TheLevelFillsInItsTextsAndCountdown) {
  const LevelTexts& row = GetParam();
  GameplayWorld w;
  w.start(lotScene(LotOptions().levels(row.level)), row.level);
  w.frame();
  EXPECT_EQ(w.text("/HUD/Objective"), row.objective);
  EXPECT_FLOAT_EQ(w.hud().timer_value, row.countdown - 0.02f) << "one frame has run";
  EXPECT_EQ(w.text("/HUD/Alloted"), row.timeAlloted);
  EXPECT_EQ(w.text("/HUD/Failed/TimeScore"), row.timeScore);
  EXPECT_EQ(w.text("/HUD/Failed/Total"), row.total);
}

// Levels 17 to 20 set no time score, so that label keeps the text the scene was written with.
INSTANTIATE_TEST_SUITE_P(
    Rows, LevelTable,
    ::testing::Values(
        LevelTexts{1, "Park The Tarvex In Parking Area", 25, "25", "25", "25"},
        LevelTexts{4, "Avoid from hurdles to park ", 48, "48", "48", "48"},
        LevelTexts{6, "Park  tarvex on Road Side parking", 43, "43", "43", "43"},
        LevelTexts{8, "Avoid from hurdles", 44, "44", "44", "40"},
        LevelTexts{9, "Go forward and turn left to park", 45, "45", "45", "60"},
        LevelTexts{10, "Park the tarvex in market area", 43, "43", "43", "40"},
        LevelTexts{12, "Turn right for park the tarvex", 38, "38", "44", "75"},
        LevelTexts{16, "Park the tarvex on road area", 40, "40", "45", "50"},
        LevelTexts{17, "Park the tarvex in multilevel area", 35, "35", "scene time score", "70"},
        LevelTexts{18, "Search the parking area", 30, "30", "scene time score", "50"},
        LevelTexts{19, "park your tarvex in given time", 27, "27", "scene time score", "35"},
        LevelTexts{20, "avoid from other vehicles", 22, "22", "scene time score", "30"}),
    [](const auto& p) { return "Level" + std::to_string(p.param.level); });

TEST(LevelSetup, OnlyTheSelectedLevelShowsAndTheVehicleStandsOnItsStartPoint) {
  GameplayWorld w;
  w.start(lotScene(LotOptions().levels(3)), 2, 1);
  w.frame();
  EXPECT_FALSE(w.shown("/Levels/L1"));
  EXPECT_TRUE(w.shown("/Levels/L2"));
  EXPECT_FALSE(w.shown("/Levels/L3"));
  EXPECT_FALSE(w.shown("/Vehicles/Car0"));
  ASSERT_TRUE(w.shown("/Vehicles/Car1")) << "vehicle index 1 is the second of the array";
  const auto& start = w.node("/Levels/L2/Start");
  const auto& car = w.node("/Vehicles/Car1");
  EXPECT_TRUE(glm::all(glm::epsilonEqual(car.position(), start.position(), 1e-4f)))
      << "the start point's world position, not its offset in the level";
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped; 0.9999 allows about 1.6 degrees of difference.
  EXPECT_GT(glm::abs(glm::dot(car.rotation(), start.rotation())), 0.9999f);
  EXPECT_EQ(w.hud().selected_vechicle, 1);
  EXPECT_EQ(Game_Controller::Instance().ref_GamePlayCanvas.getIfAlive(), &w.hud());
}

// This scene does have a level 21, so it is shown and gets its vehicle; the texts and the bar's
// rate come from a table that ends at 20.
TEST(LevelSetup, ALevelBeyondTheTableIsPlacedKeepsItsTextsAndFailsInItsFirstFrame) {
  GameplayWorld w;
  w.start(lotScene(LotOptions().levels(21)), 21);
  EXPECT_FLOAT_EQ(w.hud().timer_value, 0.01f);
  // A usual frame of 0.02 s would use up the 0.01 s at once, so the test takes half steps: the
  // first leaves 0.005 s, the second reaches 0, which already counts as failed.
  w.frame(0.005f);
  EXPECT_TRUE(w.shown("/Levels/L21"));
  EXPECT_TRUE(w.shown("/Vehicles/Car0"));
  EXPECT_EQ(w.text("/HUD/Objective"), "scene objective");
  EXPECT_EQ(w.text("/HUD/Alloted"), "scene time");
  EXPECT_EQ(w.text("/HUD/Failed/Total"), "scene total");
  EXPECT_EQ(w.hud().outcome(), GamePlayCanvasPanel::Outcome::undecided)
      << "0.005 s of 0.01 s have gone";
  EXPECT_FLOAT_EQ(w.fill("/HUD/TimeBar"), 1.0f) << "no drain outside the table";
  w.frame(0.005f);
  EXPECT_EQ(w.hud().outcome(), GamePlayCanvasPanel::Outcome::failed);
}

// A level number the scene has no level for (0 before any level was chosen, 21 after the last)
// plays level 1 instead of an empty level that fails at once.
TEST(LevelSetup, ALevelTheSceneDoesNotHavePlaysLevelOne) {
  struct Row {
    int levels, asked;
  };
  // The limit is the scene's own number of levels, not the table's 20: level 5 is in the table but
  // too high for a lot of two.
  for (const Row& r : {Row{20, 0}, Row{20, 21}, Row{20, -2}, Row{2, 5}}) {
    SCOPED_TRACE(r.asked);
    GameplayWorld w;
    w.start(lotScene(LotOptions().levels(r.levels)), r.asked);
    w.frame();
    EXPECT_EQ(Game_Controller::Instance().selected_Level, 1);
    EXPECT_TRUE(w.shown("/Levels/L1"));
    EXPECT_EQ(w.text("/HUD/Objective"), "Park The Tarvex In Parking Area");
    EXPECT_NEAR(w.hud().timer_value, 25.0f, 0.1f);
    EXPECT_LT(
        glm::distance(w.node("/Vehicles/Car0").position(), w.node("/Levels/L1/Start").position()),
        1e-4f);
    // A hundred times the 0.01 s that a level outside the table gets, so an immediate failure
    // would show.
    w.run(1.0);
    EXPECT_EQ(w.hud().outcome(), GamePlayCanvasPanel::Outcome::undecided);
  }
}

struct SteeringCase {
  const char* name;
  int controls;  // -1: never stored
  bool tilt, wheel;
  bool buttonsShown, tiltShown, wheelShown;
};

class LevelSteering : public ::testing::TestWithParam<SteeringCase> {};

TEST_P(LevelSteering, TheStoredModeSetsTheFlagsAndTheControlsShown) {
  const SteeringCase& c = GetParam();
  GameplayWorld w;
  if (c.controls >= 0) w.prefs().setInt(keys::kControls, c.controls);
  // What the package had before: both flags on, so "unchanged" is told apart from "off".
  auto settings = qv::vehicle::VehicleSettings::fetch(*w.game.world);
  // Set before start() and read afterwards through the same pointer, so the set-up has to change
  // this shared object and not a copy.
  settings->steerByTilt = true;
  settings->steerByWheel = true;
  w.start(lotScene(), 1);
  w.frame();
  EXPECT_EQ(settings->steerByTilt, c.tilt);
  EXPECT_EQ(settings->steerByWheel, c.wheel);
  EXPECT_EQ(w.shown("/HUD/Buttons"), c.buttonsShown);
  EXPECT_EQ(w.shown("/HUD/Tilt"), c.tiltShown);
  EXPECT_EQ(w.shown("/HUD/Wheel"), c.wheelShown);
}

// A missing mode and the unknown 4 change nothing: both flags stay on and the three groups of
// controls stay shown.
INSTANTIATE_TEST_SUITE_P(
    Modes, LevelSteering,
    ::testing::Values(SteeringCase{"Buttons", 1, false, false, true, false, false},
                      SteeringCase{"Tilt", 2, true, false, false, true, false},
                      SteeringCase{"Wheel", 3, false, true, false, false, true},
                      SteeringCase{"NeverChosen", -1, true, true, true, true, true},
                      SteeringCase{"Unknown", 4, true, true, true, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LevelSetup, TheCoinsLabelShowsTheStoredCoinsOrZero) {
  // -1 stands for a player without stored coins: the key is left unwritten and the label must read
  // 0.
  for (const int coins : {25, -1}) {
    SCOPED_TRACE(coins);
    GameplayWorld w;
    if (coins >= 0) w.prefs().setInt(keys::kMyGold, coins);
    w.start(lotScene(), 1);
    w.frame();
    EXPECT_EQ(w.text("/HUD/Coins"), coins >= 0 ? std::to_string(coins) : "0");
  }
}

TEST(LevelSetup, TheMenuMusicStopsAndItsListenerIsSwitchedOffBeforeTheFirstFrame) {
  GameplayWorld w;
  w.start(lotScene(), 1);
  // No frame has run yet, so these checks see only what creating the scene does. The listener and
  // the settings panel change in the frame below and must be checked on both sides of it.
  auto& music = w.component<qv::audio::AudioSource>("/Sound");
  auto& listener = w.component<qv::audio::AudioListener>("/Sound");
  EXPECT_FALSE(music.isPlaying()) << "stopped when the HUD was created";
  EXPECT_TRUE(listener.enabled()) << "the listener goes only with the first frame";
  EXPECT_TRUE(w.shown("/HUD/Settings"));
  w.frame();
  EXPECT_FALSE(listener.enabled());
  EXPECT_FALSE(w.shown("/HUD/Settings"));
}

TEST(LevelSetup, WithoutASoundControllerTheLevelIsStillSetUp) {
  GameplayWorld w;
  // The lot is built without its sound controller, and the set-up must still get as far as the
  // texts and the vehicle.
  w.start(lotScene(LotOptions().levels(3).withoutSoundController()), 3);
  w.frame();
  EXPECT_EQ(w.text("/HUD/Objective"), "Park the tarvex in limited time");
  EXPECT_TRUE(w.shown("/Vehicles/Car0"));
}

TEST(LevelSetup, MetaHandlerRegistersAndTheSceneManagerShowsEveryLevel) {
  GameplayWorld w;
  // The extra JSON starts with a comma because it continues the lot's own list of nodes.
  w.start(lotScene(LotOptions().levels(3).nodes(R"(, {"name": "Meta", "components": [
                      {"type": "Level_Meta_handler", "level_time": 40, "ref_level_reward": 300},
                      {"type": "Scenemanager_handler",
                       "ref_total_levels": ["/Levels/L1", "/Levels/L2", "/Levels/L3"]}]})")),
          1);
  EXPECT_TRUE(w.shown("/Levels/L2")) << "the list shows when its component is created";
  w.frame();
  EXPECT_EQ(Game_Controller::Instance().ref_level_meta_handler.getIfAlive(),
            &w.component<Level_Meta_handler>("/Meta"));
}

}  // namespace
}  // namespace quorvale
