// The HUD prefab and the GameplayTest lot as shipped: every reference the gameplay components
// name resolves, every sprite exists, and the documented node paths are where the mission
// scenes and the play-through scripts expect them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/saved_state_keys.h"
#include "gameplay/countdown_label.h"
#include "gameplay/driving_controls.h"
#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/objective_banner.h"
#include "gameplay/playe_score_handler.h"
#include "gameplay_world.h"
#include "platform/input/key.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui_render/sprite_library.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/sprite_catalog.h"

namespace quorvale {
namespace {

// The assets are read from the source tree that QV_SOURCE_DIR names, so these tests check the real
// scene files and not copies made for testing.
const std::filesystem::path kAssets = std::filesystem::path(QV_SOURCE_DIR) / "assets";

using qv::testing::SpriteCatalog;

// Loads the GameplayTest scene with level 1 and the first vehicle chosen. Load and sprite errors
// are kept in fields, because a gtest ASSERT cannot be used in a constructor; tests that need the
// scene therefore begin by asserting that loadErrors is empty.
class ShippedLot : public ::testing::Test {
 protected:
  explicit ShippedLot(std::optional<int> controls = std::nullopt) : catalog(sprites) {
    // Stored before the scene loads, so that whatever reads the steering mode during set-up finds
    // it. Without a value the key stays unset, as on a fresh install.
    if (controls) w.prefs().setInt(keys::kControls, *controls);
    spriteErrors = sprites.loadDir(kAssets / "sprites");
    auto& scenes = w.game.world->scenes();
    scenes.setAssetRoot(kAssets);
    scenes.setAssetCatalog(&catalog);
    // The controller is a single shared instance, so both choices are set for each test and
    // nothing is carried over from an earlier one. They must be in place before the load, which
    // picks the level and the car by them.
    auto& gc = Game_Controller::Instance();
    gc.selected_Level = 1;
    gc.selected_vechicle = 0;
    loadErrors = scenes.loadNow("GameplayTest");
    // After a failed load no frame is run, and the test stops at its own check of loadErrors.
    if (loadErrors.empty()) w.frames(2);
  }
  // Log lines in which a gameplay component reports a set-up problem.
  [[nodiscard]] std::vector<std::string> setupProblems() const {
    std::vector<std::string> out;
    for (const auto& line : w.log.lines()) {
      // Problems are found by the text "component" followed by the type name, so a change to that
      // wording in the log would make this list come back empty. A new gameplay component has to
      // be added here to be watched.
      for (const char* type : {"GamePlayCanvasPanel", "PlayeScore_Handler", "DrivingControls",
                               "ChangeCamera", "ArrowControl", "CountdownLabel"}) {
        if (line.find(std::string("component ") + type) != std::string::npos) out.push_back(line);
      }
    }
    return out;
  }

  testing::GameplayWorld w;
  // Declared before the catalog because the catalog is constructed from it, and members are built
  // in the order of declaration.
  qv::ui_render::SpriteLibrary sprites;
  SpriteCatalog catalog;
  std::vector<std::string> spriteErrors;
  std::vector<std::string> loadErrors;
};

TEST_F(ShippedLot, LoadsWithEveryReferenceAndSprite) {
  EXPECT_EQ(spriteErrors, std::vector<std::string>{});
  // An ASSERT, because with a failed load no frames have run and an empty list of set-up problems
  // would prove nothing.
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  EXPECT_EQ(setupProblems(), std::vector<std::string>{});
}

TEST_F(ShippedLot, TheDocumentedPathsAreThere) {
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  for (const char* path : {"/HUD/TopBar/PauseButton",
                           "/HUD/TopBar/SettingsButton",
                           "/HUD/TopBar/TimeBar/Fill",
                           "/HUD/TopBar/TimeBar/Seconds",
                           "/HUD/TopBar/TimeBar/Left",
                           "/HUD/TopBar/Coins/Amount",
                           "/HUD/Objective/Text",
                           "/HUD/ParkBar/Track/Fill",
                           "/HUD/HitBar/Track/Fill",
                           "/HUD/CameraButton",
                           "/HUD/Gauge",
                           "/HUD/Pad/Buttons/Left",
                           "/HUD/Pad/Buttons/Right",
                           "/HUD/Pad/Tilt",
                           "/HUD/Pad/Wheel",
                           "/HUD/Pad/Gas",
                           "/HUD/Pad/Brake",
                           "/HUD/Pad/Handbrake",
                           "/HUD/Pad/Boost",
                           "/HUD/Pad/Gear",
                           "/HUD/Pause/Panel/Remaining",
                           "/HUD/Pause/Panel/Buttons/Resume",
                           "/HUD/Pause/Panel/Buttons/Home",
                           "/HUD/Pause/Panel/Buttons/Restart",
                           "/HUD/Complete/Panel/Figures/Time/Value",
                           "/HUD/Complete/Panel/Figures/Bonus/Value",
                           "/HUD/Complete/Panel/Figures/RewardHit/Value",
                           "/HUD/Complete/Panel/Figures/Total/Value",
                           "/HUD/Complete/Panel/Buttons/Next",
                           "/HUD/Failed/Panel/Figures/TimeScore/Value",
                           "/HUD/Failed/Panel/Figures/Hits/Value",
                           "/HUD/Failed/Panel/Figures/Total/Value",
                           "/HUD/Failed/Panel/Buttons/Restart",
                           "/HUD/Settings/Panel/Sound/Toggle",
                           "/HUD/Settings/Panel/Music/Toggle",
                           "/HUD/Settings/Panel/Steering/Modes/Tilt",
                           "/HUD/Settings/Panel/Close",
                           "/HUD/Loading",
                           "/Levels/Level1/Start",
                           "/Levels/Level1/Bay",
                           "/Levels/Level1/Arrow"}) {
    // An EXPECT, so one run names every path that is missing instead of stopping at the first.
    EXPECT_NE(w.game.world->find(path), nullptr) << path;
  }
  EXPECT_EQ(w.node("/Levels/Level1").child(1).name(), "Start") << "the start is the second child";
  EXPECT_EQ(w.node("/Levels/Level1/Bay").tag(), "Park");
  EXPECT_EQ(w.node("/Levels/Level1/Cone0").tag(), "hurdle");
  EXPECT_EQ(w.node("/Levels/Level1/Cone1").tag(), "hurdle");
}

TEST_F(ShippedLot, TheTimeLeftCountsDownBesideTheTimeAllowedAndWarnsAtTheEnd) {
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  const std::string left = "/HUD/TopBar/TimeBar/Left";
  const auto& label = w.component<qv::ui::Label>(left);
  const auto& countdown = w.component<CountdownLabel>(left);
  EXPECT_EQ(w.text(left), "25");
  w.run(1.0);
  EXPECT_EQ(w.text(left), "24");
  EXPECT_EQ(label.color, countdown.color);
  // With the second already run, about 20.5 s of the 25 have gone. The 4.5 or so left round up to
  // 5, and by then the label has changed to its warning colour.
  w.run(19.5);
  EXPECT_EQ(w.text(left), "5");
  EXPECT_EQ(label.color, countdown.warnColor);
  EXPECT_EQ(w.text("/HUD/TopBar/TimeBar/Seconds"), "25") << "the time allowed stays";
}

TEST(CountdownSeconds, RoundUpToTheNextWholeSecondAndNeverBelowZero) {
  struct Row {
    float left;
    int shown;
  };
  // Any started second counts as whole, so 24.98 shows 25 and 0.3 shows 1. Negative time and NaN
  // show 0, and 1e12 stops at the largest int, since converting a float outside the range of int
  // is undefined.
  for (const Row& r : {Row{25.0f, 25}, Row{24.98f, 25}, Row{0.3f, 1}, Row{0.0f, 0}, Row{-0.5f, 0},
                       Row{std::nanf(""), 0}, Row{1e12f, 2147483647}}) {
    EXPECT_EQ(CountdownLabel::shownSeconds(r.left), r.shown) << r.left;
  }
}

TEST_F(ShippedLot, StartsLevelOneWithTheFirstVehicleAndOnlyThePlayPanelsHidden) {
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  EXPECT_EQ(w.text("/HUD/Objective/Text"), "Park The Tarvex In Parking Area");
  EXPECT_EQ(w.text("/HUD/TopBar/TimeBar/Seconds"), "25");
  EXPECT_TRUE(w.shown("/Vehicles/Car0"));
  EXPECT_FALSE(w.shown("/Vehicles/Car1"));
  for (const char* panel :
       {"/HUD/Pause", "/HUD/Complete", "/HUD/Failed", "/HUD/Settings", "/HUD/Loading"}) {
    EXPECT_FALSE(w.shown(panel)) << panel;
  }
  EXPECT_TRUE(w.shown("/HUD/Pad/Buttons/Left")) << "no steering mode stored: the buttons";
  auto& judge = w.component<PlayeScore_Handler>("/Vehicles/Car0");
  // Compares addresses: the judge on the car must hold the very label inside the HUD, not just one
  // with the same text.
  EXPECT_EQ(judge.ref_Total.getIfAlive(),
            &w.component<qv::ui::Label>("/HUD/Complete/Panel/Figures/Total/Value"));
}

TEST_F(ShippedLot, ThePanelButtonsReachTheHud) {
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  w.component<qv::ui::Button>("/HUD/TopBar/PauseButton").click();
  EXPECT_TRUE(w.shown("/HUD/Pause"));
  // The panel shows at once, but the freeze is checked only after 1.1 s. Resume, in contrast, is
  // expected to hide the panel and restore the time scale with no frame in between.
  w.run(1.1);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
  w.component<qv::ui::Button>("/HUD/Pause/Panel/Buttons/Resume").click();
  EXPECT_FALSE(w.shown("/HUD/Pause"));
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);

  w.component<qv::ui::Button>("/HUD/TopBar/SettingsButton").click();
  w.component<qv::ui::Button>("/HUD/Settings/Panel/Steering/Modes/Wheel").click();
  EXPECT_EQ(w.prefs().getInt(keys::kControls, 0), 3)
      << "the settings dialog's number for the wheel";
  w.component<qv::ui::Button>("/HUD/Settings/Panel/Close").click();
  EXPECT_FALSE(w.shown("/HUD/Settings"));

  w.hud().GameFailed();
  // The failed panel does not come up in the same instant, so time has to run before its Home
  // button can be clicked.
  w.run(1.3);
  ASSERT_TRUE(w.shown("/HUD/Failed"));
  w.component<qv::ui::Button>("/HUD/Failed/Panel/Buttons/Home").click();
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
  // No frame is run after the click, since the end of the frame would carry out the load and
  // nothing would be pending any more.
  EXPECT_TRUE(w.game.world->scenes().loadPending()) << "the menu loads at the end of the frame";
}

// The steering mode chosen in the main menu's settings dialog is the one the level gives: the
// level setup and the pad agree on the control shown, and that control steers the car (on a
// desktop Left/Right press the buttons or turn the wheel; Q/E tilt, seen here as acceleration).
struct ChosenSteering {
  const char* name;
  // The number stored under keys::kControls: 1 for the buttons, 2 for tilt, 3 for the wheel. The
  // settings dialog has to write the same numbers.
  int controls;
  const char* shown;
  // The controls of the other two modes, which must not show beside the chosen one.
  std::vector<const char*> hidden;
};

// Adds a parameter to the fixture above. GetParam can be used in the constructor because gtest
// sets the parameter before it builds the fixture, and that lets the mode reach the preferences
// before the scene loads.
class ShippedLotSteering : public ShippedLot, public ::testing::WithParamInterface<ChosenSteering> {
 protected:
  ShippedLotSteering() : ShippedLot(GetParam().controls) {}
};

TEST_P(ShippedLotSteering, TheChosenModesControlIsShownAndSteers) {
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  const ChosenSteering& c = GetParam();
  EXPECT_TRUE(w.shown(c.shown)) << c.shown;
  for (const char* path : c.hidden) EXPECT_FALSE(w.shown(path)) << path;
  // Tilt is driven by the acceleration reading, the other two modes by the held Right key. Both
  // mean a turn to the right, so one check for positive steering serves all three.
  if (c.controls == 2) {
    w.input.setAcceleration({0.3f, 0.0f, 0.0f});
  } else {
    w.input.pressKey(qv::input::Key::Right);
  }
  // Steering may build up over several frames, so the check asks only for more than 0.1 and not
  // for an exact angle.
  w.frames(15);
  EXPECT_GT(w.component<qv::vehicle::VehicleController>("/Vehicles/Car0").steer(), 0.1f);
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(setupProblems().empty()) << setupProblems().front();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ShippedLotSteering,
    ::testing::Values(
        ChosenSteering{"Buttons", 1, "/HUD/Pad/Buttons/Left", {"/HUD/Pad/Wheel", "/HUD/Pad/Tilt"}},
        ChosenSteering{"Tilt", 2, "/HUD/Pad/Tilt", {"/HUD/Pad/Wheel", "/HUD/Pad/Buttons/Left"}},
        ChosenSteering{"Wheel", 3, "/HUD/Pad/Wheel", {"/HUD/Pad/Tilt", "/HUD/Pad/Buttons/Left"}}),
    [](const auto& p) { return std::string(p.param.name); });
TEST_F(ShippedLot, TheObjectiveShowsForFourSecondsAndAgainOverThePausePanel) {
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  const auto& place = w.component<qv::ui::RectTransform>("/HUD/Objective");
  // A copy, because the reference above follows the banner when it moves for the pause.
  const glm::vec2 playPlace = place.position;
  EXPECT_TRUE(w.shown("/HUD/Objective"));
  w.run(3.8);
  EXPECT_TRUE(w.shown("/HUD/Objective"));
  // 3.8 s and then 4.2 s in all, one on each side of the four-second limit.
  w.run(0.4);
  EXPECT_FALSE(w.shown("/HUD/Objective")) << "after four seconds the road ahead is clear";
  w.component<qv::ui::Button>("/HUD/TopBar/PauseButton").click();
  w.frame();
  EXPECT_TRUE(w.shown("/HUD/Objective"));
  EXPECT_EQ(place.position, w.component<ObjectiveBanner>("/HUD/Aids").pausePosition)
      << "above the pause panel's title";
  w.run(2.0);
  EXPECT_TRUE(w.shown("/HUD/Objective")) << "for as long as the game is paused";
  w.component<qv::ui::Button>("/HUD/Pause/Panel/Buttons/Resume").click();
  w.frame();
  // The four seconds were used up before the pause, so resuming hides the banner again at once
  // instead of starting a new showing. It also returns to its place for play.
  EXPECT_FALSE(w.shown("/HUD/Objective"));
  EXPECT_EQ(place.position, playPlace);
}

TEST_F(ShippedLot, TheFailedPanelSaysWhyTheLevelFailed) {
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  struct Case {
    const char* why;
    // Takes the world as an argument, so the table needs no capture of the fixture.
    std::function<void(testing::GameplayWorld&)> fail;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"countdown", [](testing::GameplayWorld& g) { g.run(25.2); }, "TIME IS UP"},
      {"hurdles",
       [](testing::GameplayWorld& g) {
         // The count comes from the judge's constant while the expected text says four, so
         // changing the constant means changing the text too.
         for (int i = 0; i < PlayeScore_Handler::kFailingHit; ++i) g.collide("hurdle");
       },
       "FOUR HURDLE HITS"},
      {"wreck", [](testing::GameplayWorld& g) { g.hud().VehicleWrecked(); }, "VEHICLE WRECKED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The cases share one world, so each starts from a restart. This also shows that the reason
    // given for one failure does not stay on for the next.
    w.hud().Restart();
    w.frames(2);
    // A panel left open from the case before would let this case pass without failing the level at
    // all.
    ASSERT_FALSE(w.shown("/HUD/Failed"));
    c.fail(w);
    // Leaves time for the failed panel, which appears some time after the failure itself.
    w.run(1.4);
    ASSERT_TRUE(w.shown("/HUD/Failed"));
    EXPECT_EQ(w.text("/HUD/Failed/Panel/Reason"), c.text);
  }
}

TEST_F(ShippedLot, ThePointerShowsTheWayOnlyWhileTheBayIsOutOfTheClearView) {
  ASSERT_EQ(loadErrors, std::vector<std::string>{});
  w.run(0.5);
  EXPECT_FALSE(w.shown("/HUD/Aids/Pointer")) << "the bay lies straight ahead of the start";
  auto& car = w.node("/Vehicles/Car0");
  car.setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  // Turning the car does not turn the view in the same instant; three seconds give the camera time
  // to come round behind it.
  w.run(3.0);
  ASSERT_TRUE(w.shown("/HUD/Aids/Pointer")) << "turned away, the bay is behind the camera";
  // The figure follows from where the shipped scene puts the start and the bay, so moving either
  // one changes it.
  EXPECT_EQ(w.text("/HUD/Aids/Pointer/Distance"), "22 m");
  // Placed relative to the bay, so this step still holds if the bay is moved.
  car.setPosition(w.node("/Levels/Level1/Bay").position() + glm::vec3(0.0f, 0.0f, 3.0f));
  w.run(0.5);
  EXPECT_FALSE(w.shown("/HUD/Aids/Pointer")) << "at the bay, with its lines in view";
}

}  // namespace
}  // namespace quorvale
