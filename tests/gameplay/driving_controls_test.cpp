/*
 * Checks the driving pad from input to car: scripted keys or device acceleration move the pad's
 * controls, DrivingControls gathers them into amounts, and the player's VehicleController receives
 * the result. The steering mode takes a second path, from the stored number under keys::kControls
 * to the flags in VehicleSettings and on to which controls are shown and where the brake sits. The
 * pad applies the mode and passes on the amounts during frames, so a test changes a preference,
 * flag or key first and steps at least one frame before reading. Calls such as ChangeController
 * also have effects that are checked without a frame in between.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <optional>
#include <string>

#include "core/saved_state_keys.h"
#include "gameplay/driving_controls.h"
#include "gameplay/pad_placement.h"
#include "gameplay/steering_mode.h"
#include "gameplay_world.h"
#include "platform/input/key.h"
#include "platform/prefs/pref_store.h"
#include "platform/vehicle/chase_camera_component.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace quorvale {
namespace {

using qv::input::Key;
using qv::vehicle::VehicleController;
using qv::vehicle::VehicleSettings;
using testing::GameplayWorld;

// A pad button of the test pad: bound keys press it at once (no easing).
std::string padButton(const std::string& name, const std::string& control, const char* place) {
  // The place text is spliced in after the RectTransform type, so it has to be plain JSON members
  // with no comma at either end. Size and easing are the same for the buttons built here.
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", )" + place +
         R"(, "size": [170, 170]}, {"type": "Image"},
           {"type": "PadButton", "control": ")" +
         control + R"(", "easing": {"riseSeconds": 0, "fallSeconds": 0}}]})";
}

// The settings text lands inside the VehicleSettings component and therefore needs a leading
// comma; when empty, the component keeps its defaults.
std::string padScene(const std::string& settings = "") {
  // Anchor y counts downwards, so 1 is the bottom edge of the canvas.
  const char* bottomLeft = R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1])";
  const char* bottomRight = R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1])";
  // Of the three vehicles only Player should obey the pad; Robot and Parked are there to be left
  // alone. The Tilt node starts hidden, so seeing it later means the pad showed it.
  return R"({"nodes": [
  {"name": "Package", "components": [{"type": "VehicleSettings")" +
         settings + R"(}]},
  {"name": "Player", "components": [{"type": "VehicleController"}]},
  {"name": "Robot", "components": [{"type": "VehicleController", "drivenByComputer": true}]},
  {"name": "Parked", "components": [{"type": "VehicleController", "canBeControlled": false}]},
  {"name": "Chase", "components": [{"type": "ChaseCamera"}]},
  {"name": "Pad", "components": [{"type": "Canvas"},
    {"type": "DrivingControls", "gasButton": "Gas", "brakeButton": "Brake",
     "leftButton": "Buttons/Left", "rightButton": "Buttons/Right", "steeringWheel": "Wheel",
     "handbrakeButton": "Handbrake", "NOSButton": "Boost", "gearButton": "Gear",
     "ref_Buttons": "Buttons", "ref_Tilt": "Tilt"}],
   "children": [
    {"name": "Buttons", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "size": [0, 0]}], "children": [)" +
         padButton("Left", "left", bottomLeft) + ", " + padButton("Right", "right", bottomLeft) +
         R"(]},
    {"name": "Tilt", "shown": false, "components": [{"type": "RectTransform"}]},
    {"name": "Wheel", "components": [{"type": "RectTransform", )" +
         bottomLeft + R"(, "size": [300, 300]},
      {"type": "Image"}, {"type": "SteeringWheel"}]},
    )" + padButton("Gas", "gas", bottomRight) +
         ", " + padButton("Brake", "brake", R"("anchorMin": [1, 1], "anchorMax": [1, 1],
           "pivot": [1, 1], "position": [-250, -40])") +
         ", " + padButton("Handbrake", "handbrake", bottomRight) + ", " +
         padButton("Boost", "boost", bottomRight) + R"(,
    {"name": "Gear", "components": [{"type": "RectTransform"}]}]}]})";
}

class DrivingPad : public ::testing::Test {
 protected:
  void start(std::optional<int> controls, const std::string& settings = "") {
    // Stored before the scene loads so that the first frame already finds the mode. With no value
    // the preference stays absent, which is a different case from any stored number.
    if (controls) w.prefs().setInt(keys::kControls, *controls);
    w.start(padScene(settings), 1);
    w.frames(2);
  }
  [[nodiscard]] DrivingControls& pad() const { return w.component<DrivingControls>("/Pad"); }
  [[nodiscard]] VehicleController& car(const char* name) const {
    // Takes the bare name of a root node; a missing node or component throws and fails the test.
    return w.component<VehicleController>(std::string("/") + name);
  }
  [[nodiscard]] VehicleSettings& settings() const {
    return w.component<VehicleSettings>("/Package");
  }
  [[nodiscard]] glm::vec3 brakePoint() const {
    // Converted to canvas points from the bottom-left corner with y up, the same frame as
    // kTiltBrakePoint, so the two can be compared directly.
    return padPoint(w.node("/Pad/Brake"), *w.game.world);
  }
  void hold(Key key) { w.input.pressKey(key); }

  GameplayWorld w;
};

TEST(SteeringModes, OneMeaningOfTheStoredValue) {
  using M = SteeringMode;
  struct Row {
    int controls;
    std::optional<M> mode;
  };
  // The stored numbers run from 1 to 3; 0, -1 and 4 lie just outside and must give no mode.
  for (const Row& row : {Row{1, M::buttons}, Row{2, M::tilt}, Row{3, M::wheel},
                         Row{0, std::nullopt}, Row{-1, std::nullopt}, Row{4, std::nullopt}}) {
    SCOPED_TRACE(row.controls);
    EXPECT_EQ(steeringModeFor(row.controls), row.mode);
    // Only numbers that have a mode can be turned back, so the round trip is skipped for the
    // others.
    if (row.mode) {
      EXPECT_EQ(controlsFor(*row.mode), row.controls);
    }
  }
}

// One stored number with the settings flags and the layout it should lead to.
struct PadModeCase {
  const char* name;
  int controls;
  bool tilt, wheel;
  bool wheelShown, leftRightShown, brakeAtTiltPlace;
  bool tiltHintShown;
};

class PadLayout : public ::testing::TestWithParam<PadModeCase> {};

TEST_P(PadLayout, TheStoredModeSetsTheFlagsAndLaysThePadOut) {
  const PadModeCase& c = GetParam();
  GameplayWorld w;
  w.prefs().setInt(keys::kControls, c.controls);
  w.start(padScene(), 1);
  w.frame();
  // Measured in the running scene and not written as a number, so the rows that keep the brake in
  // place compare it with its own earlier position.
  const glm::vec3 start = padPoint(w.node("/Pad/Brake"), *w.game.world);
  w.frame();
  const auto& settings = w.component<VehicleSettings>("/Package");
  EXPECT_EQ(settings.steerByTilt, c.tilt);
  EXPECT_EQ(settings.steerByWheel, c.wheel);
  EXPECT_EQ(w.shown("/Pad/Wheel"), c.wheelShown);
  EXPECT_EQ(w.shown("/Pad/Tilt"), c.tiltHintShown);
  EXPECT_EQ(w.shown("/Pad/Buttons/Left"), c.leftRightShown);
  EXPECT_EQ(w.shown("/Pad/Buttons/Right"), c.leftRightShown);
  const glm::vec3 brake = padPoint(w.node("/Pad/Brake"), *w.game.world);
  // Tilt mode alone moves the brake to a fixed point; the other two modes must leave it where it
  // was.
  const glm::vec3 expected = c.brakeAtTiltPlace ? DrivingControls::kTiltBrakePoint : start;
  EXPECT_TRUE(glm::all(glm::epsilonEqual(brake, expected, 1e-3f)))
      << brake.x << ", " << brake.y << " (started at " << start.x << ", " << start.y << ")";
}

// The mode's own control steers: on a desktop its keys (Left/Right press the buttons or turn
// the wheel); tilt by the device's acceleration (Q/E on a desktop, through the tilt simulator).
TEST_P(PadLayout, TheModesControlSteersRight) {
  const PadModeCase& c = GetParam();
  GameplayWorld w;
  w.prefs().setInt(keys::kControls, c.controls);
  w.start(padScene(), 1);
  w.frames(2);
  if (c.tilt) {
    w.input.setAcceleration({0.3f, 0.0f, 0.0f});
  } else {
    w.input.pressKey(Key::Right);
  }
  w.frames(10);
  // A threshold, not an exact value, suits the three ways of steering; positive means right. The
  // ten frames give a control that turns gradually time to pass 0.1.
  EXPECT_GT(w.component<VehicleController>("/Player").steer(), 0.1f);
}

// After the name and the stored number come the tilt and wheel flags, then wheel shown, left and
// right shown, brake at the tilt place and tilt hint shown.
INSTANTIATE_TEST_SUITE_P(
    Modes, PadLayout,
    ::testing::Values(PadModeCase{"Buttons", 1, false, false, false, true, false, false},
                      PadModeCase{"Tilt", 2, true, false, false, false, true, true},
                      PadModeCase{"Wheel", 3, false, true, true, false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DrivingPad, ButtonsModeShowsTheButtonsGroupAnotherModeHid) {
  start(1);
  // Stands in for a mode that hid the whole group. One frame brings it back, so the layout is
  // applied while running and not just at the start.
  w.node("/Pad/Buttons").setShown(false);
  w.frame();
  EXPECT_TRUE(w.shown("/Pad/Buttons"));
  EXPECT_TRUE(w.shown("/Pad/Buttons/Left"));
}

TEST_F(DrivingPad, WithNoStoredModeThePackagesFlagsDecideTheLayout) {
  start(std::nullopt, R"(, "steerByWheel": true)");
  EXPECT_TRUE(settings().steerByWheel);
  EXPECT_FALSE(settings().steerByTilt);
  EXPECT_TRUE(w.shown("/Pad/Wheel"));
  EXPECT_FALSE(w.shown("/Pad/Buttons/Left"));

  // With nothing stored, a change to the flags in mid-game is picked up by the next frame.
  settings().steerByWheel = false;
  settings().steerByTilt = true;
  w.frame();
  EXPECT_FALSE(w.shown("/Pad/Wheel"));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(brakePoint(), DrivingControls::kTiltBrakePoint, 1e-3f)));
}

TEST_F(DrivingPad, BothFlagsOnGiveTheWheel) {
  start(std::nullopt, R"(, "steerByWheel": true, "steerByTilt": true)");
  EXPECT_TRUE(settings().steerByWheel);
  // The pad does more than prefer the wheel: it clears the tilt flag, so the settings never keep
  // both on after a frame.
  EXPECT_FALSE(settings().steerByTilt);
}

TEST_F(DrivingPad, GoingFromTiltBackToButtonsPutsTheBrakeWhereItStarted) {
  start(2);
  // The brake has already been moved by now, so its original place has to come from what the pad
  // remembered.
  const glm::vec3 startPoint = pad().brakeStart();
  ASSERT_TRUE(glm::all(glm::epsilonEqual(brakePoint(), DrivingControls::kTiltBrakePoint, 1e-3f)));
  // Index 0 is the buttons mode, stored as 1.
  pad().ChangeController(0);
  w.frame();
  EXPECT_TRUE(w.shown("/Pad/Buttons/Left"));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(brakePoint(), startPoint, 1e-3f)));
  // The canvas is 1920 wide and the brake hangs 250 in from the right edge and 40 above the
  // bottom, giving 1670 and 40.
  EXPECT_NEAR(startPoint.x, 1920.0f - 250.0f, 1e-3f) << "measured from the bottom-left, y up";
  EXPECT_NEAR(startPoint.y, 40.0f, 1e-3f);
}

struct BoostCase {
  bool held;
  float boost;
};

class Boost : public ::testing::TestWithParam<BoostCase> {};

TEST_P(Boost, DrivesAtOneReleasedAndTwoAndAHalfHeld) {
  GameplayWorld w;
  w.start(padScene(), 1);
  w.frame();
  if (GetParam().held) w.input.pressKey(Key::LeftShift);
  w.frames(3);
  // The released amount is 1, not 0, and the car must receive the same number that the pad
  // reports.
  EXPECT_FLOAT_EQ(w.component<DrivingControls>("/Pad").amounts().boost, GetParam().boost);
  EXPECT_FLOAT_EQ(w.component<VehicleController>("/Player").boost(), GetParam().boost);
}

INSTANTIATE_TEST_SUITE_P(Button, Boost,
                         ::testing::Values(BoostCase{false, 1.0f}, BoostCase{true, 2.5f}),
                         [](const auto& p) { return p.param.held ? "Held" : "Released"; });

TEST_F(DrivingPad, LeftAndRightTogetherSteerStraight) {
  start(1);
  hold(Key::Left);
  hold(Key::Right);
  hold(Key::Up);
  w.frames(3);
  // Both amounts are full, so the zero steer below comes from the two cancelling out and not from
  // keys that failed to register. The gas shows that the car is taking input.
  EXPECT_FLOAT_EQ(pad().amounts().left, 1.0f);
  EXPECT_FLOAT_EQ(pad().amounts().right, 1.0f);
  EXPECT_FLOAT_EQ(car("Player").steer(), 0.0f);
  EXPECT_FLOAT_EQ(car("Player").gas(), 1.0f);
}

TEST_F(DrivingPad, OnlyThePlayersCarTakesThePad) {
  start(1);
  // A value that is neither 0 nor 1 reveals an overwrite by the pad whether the gas button is held
  // or released.
  car("Robot").setGas(0.3f);
  hold(Key::Up);
  hold(Key::Space);
  w.frames(3);
  EXPECT_FLOAT_EQ(car("Player").gas(), 1.0f);
  EXPECT_FLOAT_EQ(car("Player").handbrake(), 1.0f);
  EXPECT_FLOAT_EQ(car("Robot").gas(), 0.3f) << "the computer drives it";
  EXPECT_FLOAT_EQ(car("Parked").gas(), 0.0f) << "it cannot be controlled";
}

TEST_F(DrivingPad, TiltSteersOnlyInTiltMode) {
  start(2, R"(, "tiltSensitivity": 2)");
  w.input.setAcceleration({0.2f, 0.0f, 0.0f});
  w.frames(2);
  // An acceleration of 0.2 times the sensitivity of 2 gives 0.4, which reaches the car unchanged.
  EXPECT_FLOAT_EQ(pad().amounts().tilt, 0.4f);
  EXPECT_FLOAT_EQ(car("Player").steer(), 0.4f);
  // Written straight to the preferences, without ChangeController, to show that a running pad
  // notices the new number within a frame. The device is still tilted, so the zero comes from the
  // mode.
  w.prefs().setInt(keys::kControls, 1);
  w.frame();
  EXPECT_FLOAT_EQ(pad().amounts().tilt, 0.0f);
  EXPECT_FLOAT_EQ(car("Player").steer(), 0.0f);
}

TEST_F(DrivingPad, ModeButtonsStoreTheSettingsDialogsNumbers) {
  start(std::nullopt);
  struct Row {
    int index;
    std::optional<int> stored;
    bool buttonsShown;
  };
  // Hidden first, so that the first row passes only if ChangeController shows the group itself.
  w.node("/Pad/Buttons").setShown(false);
  for (const Row& row :
       {Row{0, 1, true}, Row{1, 2, false}, Row{2, 3, false}, Row{5, 3, false}, Row{-1, 3, false}}) {
    SCOPED_TRACE(row.index);
    // No frame runs between the rows: the call has to store index + 1 and switch the group at
    // once. Indexes 5 and -1 match no mode, so the 3 from the row before stays stored and the
    // group stays hidden.
    pad().ChangeController(row.index);
    EXPECT_EQ(w.prefs().getInt(keys::kControls, 0), row.stored);
    EXPECT_EQ(w.node("/Pad/Buttons").shown(), row.buttonsShown);
  }
}

TEST_F(DrivingPad, OutsideTheMobileControllerTypeThePadHidesAndStops) {
  start(3, R"(, "controllerType": "keyboard")");
  for (const char* path : {"/Pad/Gas", "/Pad/Brake", "/Pad/Buttons/Left", "/Pad/Buttons/Right",
                           "/Pad/Wheel", "/Pad/Handbrake", "/Pad/Boost", "/Pad/Gear"}) {
    EXPECT_FALSE(w.shown(path)) << path;
  }
  EXPECT_TRUE(w.shown("/Pad/Buttons")) << "the group itself stays";
  EXPECT_FALSE(pad().enabled());
  // The stored wheel mode would clear this flag in the next frame if the pad were still running.
  settings().steerByTilt = true;
  w.frame();
  EXPECT_TRUE(settings().steerByTilt) << "a stopped pad no longer applies the stored mode";
}

TEST_F(DrivingPad, AVehicleShownLaterIsFoundWhenItSpawns) {
  start(3);
  auto& late = w.node("/Player").addChild("Late");
  // Hidden before the controller is added, so the pad does not meet it as a visible vehicle. Up is
  // held during the first frame, and the gas still has to stay at 0.
  late.setShown(false);
  auto& controller = late.addComponent<VehicleController>();
  hold(Key::Up);
  w.frame();
  EXPECT_FLOAT_EQ(controller.gas(), 0.0f);
  late.setShown(true);
  // Up is still held, so the car should take full gas within two frames without a new key press.
  w.frames(2);
  EXPECT_FLOAT_EQ(controller.gas(), 1.0f);
}

TEST_F(DrivingPad, TheCameraButtonCyclesTheChaseCamerasViews) {
  start(3);
  auto& chase = w.component<qv::vehicle::ChaseCameraComponent>("/Chase");
  const auto first = chase.view();
  pad().ChangeCamera();
  EXPECT_NE(chase.view(), first);
  // Two more calls complete a round of three views and bring the first one back.
  pad().ChangeCamera();
  pad().ChangeCamera();
  EXPECT_EQ(chase.view(), first);
}

}  // namespace
}  // namespace quorvale
