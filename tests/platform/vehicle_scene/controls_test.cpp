// The pad widgets and the controller types: pointers, keys and the gamepad.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/ui/draw_list.h"
#include "platform/vehicle/pad_button.h"
#include "platform/vehicle/steering_wheel.h"
#include "vehicle_fixture.h"

namespace qv::vehicle {
namespace {

using input::Key;
using testing::carNode;
using testing::groundNode;

// A pad on a 1920 x 1080 canvas: gas (rises over 0.2 s, falls over 0.1 s), a brake, and a
// 300-unit wheel centred on (1500, 700) with its rim drawn by a child.
std::string padScene() {
  // Anchors and pivot at zero make Gas cover x 100 to 300 and y 700 to 1000. The wheel finds its
  // rim by name, so the "rim" setting and the child's name must match.
  return R"({"name": "Pad", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gas", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "position": [100, 700], "size": [200, 300]},
      {"type": "Image"},
      {"type": "PadButton", "control": "gas", "easing": {"riseSeconds": 0.2, "fallSeconds": 0.1}}]},
    {"name": "Brake", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "position": [400, 700], "size": [200, 300]},
      {"type": "Image"}, {"type": "PadButton", "control": "brake"}]},
    {"name": "Wheel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "position": [1500, 700], "size": [300, 300]},
      {"type": "SteeringWheel", "maxAngle": 450, "returnSpeed": 720, "rim": "Rim"}],
     "children": [{"name": "Rim", "components": [{"type": "Image", "sprite": ""}]}]}]})";
}

// The middle of the gas button: 100 + 200 / 2 and 700 + 300 / 2.
const glm::vec2 kGasPoint{200.0f, 850.0f};
const glm::vec2 kWheelCentre{1500.0f, 700.0f};

// A press frame is also a held frame, so both flags are set. Keep one id through down, held and
// up, so that the frames read as a single gesture.
ui::PointerState down(glm::vec2 at, ui::PointerId id = 1) {
  return {id, at, true, true, false};
}
ui::PointerState held(glm::vec2 at, ui::PointerId id = 1) {
  return {id, at, false, true, false};
}
ui::PointerState up(glm::vec2 at, ui::PointerId id = 1) {
  return {id, at, false, false, true};
}

class Controls : public testing::VehicleSceneTest {
 protected:
  PadButton& gas() { return component<PadButton>("/Pad/Gas"); }
  SteeringWheel& wheel() { return component<SteeringWheel>("/Pad/Wheel"); }
  VehicleController& car() { return component<VehicleController>("/Car"); }
  // What the game's driving controls do each frame: pad amounts into the player's car.
  void feedCar() {
    // The tests call this after frame(), so the amounts read here act on the car from the next
    // frame on.
    car().setGas(gas().input());
    car().setBrake(component<PadButton>("/Pad/Brake").input());
    car().setSteer(wheel().value());
  }
};

TEST_F(Controls, APadButtonEasesInWhileHeldAndOutWhenReleased) {
  load("{\"nodes\": [" + padScene() + "]}");
  frame({down(kGasPoint)});
  EXPECT_NEAR(gas().input(), 0.1f, 1e-5f);  // 0.02 s of a 0.2 s rise
  const float rising[] = {0.2f, 0.3f, 0.4f, 0.5f};
  for (float expected : rising) {
    frame({held(kGasPoint)});
    EXPECT_NEAR(gas().input(), expected, 1e-5f);
  }
  // Ten more frames of 0.1 on top of 0.5 would make 1.5, so the amount must stop at 1. The pointer
  // is now at x 600, well outside the button's 100 to 300.
  for (int i = 0; i < 10; ++i) frame({held(kGasPoint + glm::vec2(400.0f, 0.0f))});
  EXPECT_FLOAT_EQ(gas().input(), 1.0f);  // still held after sliding off: it has the pointer
  frame({up(kGasPoint)});
  EXPECT_NEAR(gas().input(), 0.8f, 1e-5f);  // 0.02 s of a 0.1 s fall
  frames(4);
  EXPECT_NEAR(gas().input(), 0.0f, 1e-5f);
}

TEST_F(Controls, AHiddenPadButtonLetsGoAtOnce) {
  load("{\"nodes\": [" + padScene() + "]}");
  for (int i = 0; i < 20; ++i) frame({i == 0 ? down(kGasPoint) : held(kGasPoint)});
  ASSERT_FLOAT_EQ(gas().input(), 1.0f);
  node("/Pad/Gas").setShown(false);
  // No frame runs between hiding and this check, so the drop can't come from the 0.1 s fall.
  EXPECT_FLOAT_EQ(gas().input(), 0.0f);
}

TEST_F(Controls, TheWheelTurnsWithTheDragClampsAndSpringsBack) {
  load("{\"nodes\": [" + padScene() + "]}");
  const float r = 100.0f;
  // Canvas y grows downwards, so a growing angle runs clockwise; a radius of 100 keeps the pointer
  // inside the 300-unit wheel.
  const auto at = [&](float degrees) {
    const float a = glm::radians(degrees);
    return kWheelCentre + r * glm::vec2(std::cos(a), std::sin(a));  // clockwise on screen
  };
  frame({down(at(0.0f))});
  frame({held(at(90.0f))});
  EXPECT_NEAR(wheel().angle(), 90.0f, 1e-3f);
  EXPECT_NEAR(wheel().value(), 0.2f, 1e-5f);
  // The rim is drawn turned by the wheel's angle.
  const ui::DrawList& list = ui.buildDrawList();
  const ui::RectItem* rim = nullptr;
  for (const auto& item : list.items) {
    if (const auto* r2 = std::get_if<ui::RectItem>(&item);
        r2 && r2->node == &node("/Pad/Wheel/Rim")) {
      rim = r2;
    }
  }
  ASSERT_NE(rim, nullptr);
  // The remainder folds the difference into half a turn either way, so rotations a whole turn
  // apart count as equal.
  EXPECT_NEAR(std::remainder(rim->rotation - glm::radians(90.0f), 2.0f * glm::pi<float>()), 0.0f,
              1e-4f);
  // Each move is 150 degrees, less than half a turn, so its direction is unambiguous. 90 + 750
  // makes 840, held at the 450 limit.
  for (float a = 240.0f; a <= 840.0f; a += 150.0f) frame({held(at(a))});  // 750 degrees
  EXPECT_FLOAT_EQ(wheel().value(), 1.0f);
  // Seven moves of 150 take the wheel from 450 to -600, held at -450. Had the excess past the
  // limit been stored, 840 - 1050 would leave it at -210 instead.
  for (float a = 690.0f; a >= -210.0f; a -= 150.0f) frame({held(at(a))});  // back 900
  EXPECT_NEAR(wheel().angle(), -450.0f, 1e-3f);
  frame({up(at(-210.0f))});
  // The release frame already springs back by one tick's worth, without waiting for the next.
  EXPECT_NEAR(wheel().angle(), -450.0f + 720.0f * testing::kTick, 1e-3f);
  frames(40);  // 450 degrees at 720 a second takes 0.625 s
  EXPECT_FLOAT_EQ(wheel().angle(), 0.0f);
}

TEST_F(Controls, InMobileModeKeysPressThePadAndTheStickTurnsTheWheel) {
  load("{\"nodes\": [" + padScene() + "]}");
  keyDown(Key::Up);
  frame();
  EXPECT_NEAR(gas().input(), 0.1f, 1e-5f);
  frames(9);
  EXPECT_FLOAT_EQ(gas().input(), 1.0f);
  keyUp(Key::Up);
  frames(5);
  EXPECT_NEAR(gas().input(), 0.0f, 1e-5f);
  keys.setGamepadAxis(input::GamepadAxis::RightTrigger, 0.5f);
  // Half a trigger sets a target of 0.5: rising 0.1 a frame, the gas meets it after five frames
  // and then holds.
  frames(10);
  EXPECT_FLOAT_EQ(gas().input(), 0.5f);
  keys.setGamepadAxis(input::GamepadAxis::LeftX, -1.0f);
  frames(10);
  EXPECT_NEAR(wheel().angle(), -720.0f * 10 * testing::kTick, 1e-2f);
  // Forty frames at 720 degrees a second would pass the 450 limit, so the value rests at -1.
  frames(30);
  EXPECT_FLOAT_EQ(wheel().value(), -1.0f);
}

TEST_F(Controls, KeyAndFingerOnTheGasDriveTheCarAlike) {
  const auto travel = [this](bool byKey) {
    // Clears the nodes of the run before, so both runs start with a new car.
    world.unloadSceneNodes();
    load("{\"nodes\": [" + carNode() + "," + groundNode() + "," + padScene() + "]}");
    if (byKey) keyDown(Key::W);
    for (int i = 0; i < 100; ++i) {
      // The key run sends no pointers, so here the key alone can press the pad.
      frame(byKey ? std::vector<ui::PointerState>{}
                  : std::vector<ui::PointerState>{i == 0 ? down(kGasPoint) : held(kGasPoint)});
      feedCar();
    }
    // Keys belong to the fixture and not to the loaded scene, so a key left down would carry on
    // past this run.
    if (byKey) keyUp(Key::W);
    // Both runs take this closing frame, so they cover the same number of ticks and their
    // distances can be compared.
    frame({up(kGasPoint)});
    return node("/Car").position().z;
  };
  const float byFinger = travel(false);
  const float byKey = travel(true);
  EXPECT_GT(byFinger, 3.0f);
  EXPECT_FLOAT_EQ(byKey, byFinger);
}

TEST_F(Controls, TheControllerTypeDecidesWhoReadsTheKeys) {
  load("{\"nodes\": [" + carNode() + "," + carNode("Bot", R"(, "drivenByComputer": true)") + "," +
       groundNode() + "," + padScene() + "]}");
  node("/Bot").setPosition({10.0f, 0.0f, 0.0f});
  settings().controllerType = ControllerType::keyboard;
  keyDown(Key::Up);
  keyDown(Key::Left);
  frame();
  EXPECT_FLOAT_EQ(gas().input(), 0.0f);  // the pad stays up
  frames(50);
  EXPECT_FLOAT_EQ(car().gas(), 1.0f);
  EXPECT_FLOAT_EQ(car().steer(), -1.0f);
  EXPECT_GT(node("/Car").position().z, 1.0f);
  EXPECT_FLOAT_EQ(component<VehicleController>("/Bot").gas(), 0.0f);  // not the player's car
  keyUp(Key::Up);
  keyUp(Key::Left);
  // Shift is pressed with the gas released, which shows that boost builds up without it.
  keyDown(Key::LeftShift);
  frames(20);
  EXPECT_FLOAT_EQ(car().gas(), 0.0f);
  EXPECT_FLOAT_EQ(car().boost(), kMaxBoost);

  settings().controllerType = ControllerType::custom;
  keyUp(Key::LeftShift);
  // The keyboard part left boost at its maximum. It is put back by hand, and must still be 1 five
  // frames later, since in custom mode the held key may reach neither the car nor the pad.
  car().setBoost(1.0f);
  keyDown(Key::Up);
  frames(5);
  EXPECT_FLOAT_EQ(car().gas(), 0.0f);
  EXPECT_FLOAT_EQ(gas().input(), 0.0f);
  EXPECT_FLOAT_EQ(car().boost(), 1.0f);
}

}  // namespace
}  // namespace qv::vehicle
