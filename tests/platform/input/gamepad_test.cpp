/*
 * Tests the pure conversions that turn raw SDL readings into game values, with no backend or
 * device involved. Axis values are scaled and flipped, codes are looked up, accelerometer readings
 * change sign and unit, and touches become window positions. The deadzone function is tried
 * separately, on values already in game units. Most cases sit at the ends of a range or outside
 * it, where the result has to stay limited.
 */
#include "platform/input/gamepad.h"
#include "platform/input/sdl_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::input {
namespace {

// The travel left outside the deadzone is stretched back to the full range: 0.6 with a deadzone of
// 0.2 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. This avoids a jump at the edge. A negative or NaN
// deadzone acts as none, and a NaN value reads as rest.
TEST(Deadzone, RestReadsZeroAndFullTravelStillReadsOne) {
  struct Case {
    float value;
    float deadzone;
    float expected;
  };
  for (const Case& c : {Case{0.0f, 0.2f, 0.0f}, Case{0.19f, 0.2f, 0.0f}, Case{-0.2f, 0.2f, 0.0f},
                        Case{0.6f, 0.2f, 0.5f}, Case{-0.6f, 0.2f, -0.5f}, Case{1.0f, 0.2f, 1.0f},
                        Case{-1.0f, 0.2f, -1.0f}, Case{1.7f, 0.2f, 1.0f}, Case{0.3f, 0.0f, 0.3f},
                        Case{0.3f, -1.0f, 0.3f}, Case{NAN, 0.2f, 0.0f}, Case{0.5f, NAN, 0.5f},
                        Case{1.0f, 5.0f, 1.0f}}) {
    EXPECT_NEAR(applyDeadzone(c.value, c.deadzone), c.expected, 1e-6f)
        << c.value << " in " << c.deadzone;
  }
}

// The negative side of a 16-bit axis reaches one step further than the positive side, yet both
// must end at 1 in size. The tolerance covers 16384 / 32767, which is slightly over 0.5.
TEST(SdlMapping, AxisValuesBecomeGameUnits) {
  struct Case {
    GamepadAxis axis;
    Sint16 raw;
    float expected;
  };
  for (const Case& c :
       {Case{GamepadAxis::LeftX, 32767, 1.0f}, Case{GamepadAxis::LeftX, -32768, -1.0f},
        Case{GamepadAxis::LeftX, 0, 0.0f}, Case{GamepadAxis::RightX, 16384, 0.5f},
        Case{GamepadAxis::LeftY, -32768, 1.0f},  // SDL's y grows downward
        Case{GamepadAxis::RightY, 32767, -1.0f}, Case{GamepadAxis::RightTrigger, 32767, 1.0f},
        Case{GamepadAxis::LeftTrigger, -100, 0.0f}}) {
    EXPECT_NEAR(axisValueFromSdl(c.axis, c.raw), c.expected, 1e-4f)
        << gamepadAxisName(c.axis) << " " << c.raw;
  }
}

TEST(SdlMapping, KeysButtonsAndAxesByCode) {
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_A), Key::A);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_Z), Key::Z);
  // SDL numbers the digit row from 1 to 9 with 0 after 9, so an offset counted from 0 would be
  // wrong; both ends and 0 are checked.
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_1), Key::Digit1);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_9), Key::Digit9);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_0), Key::Digit0);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_AC_BACK), Key::AndroidBack);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_LSHIFT), Key::LeftShift);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_F11), Key::F11);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_F10), std::nullopt);
  EXPECT_EQ(keyFromScancode(SDL_SCANCODE_UNKNOWN), std::nullopt);
  EXPECT_EQ(buttonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), GamepadButton::DpadRight);
  EXPECT_EQ(buttonFromSdl(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt);
  // Codes outside the known range must give nullopt, not index past a table or turn into an enum
  // value without a name.
  EXPECT_EQ(buttonFromSdl(200), std::nullopt);
  EXPECT_EQ(axisFromSdl(SDL_CONTROLLER_AXIS_TRIGGERLEFT), GamepadAxis::LeftTrigger);
  EXPECT_EQ(axisFromSdl(SDL_CONTROLLER_AXIS_MAX), std::nullopt);
}

// Each reading is divided by standard gravity and its sign is flipped. The exact comparisons still
// hold for the zero components, because a negated zero compares equal to zero.
TEST(SdlMapping, AccelerometerReadsInGravitiesTowardTheGround) {
  // SDL: a phone lying on its back reads +g on z (away from the ground).
  const float flat[6] = {0.0f, 0.0f, SDL_STANDARD_GRAVITY, 0, 0, 0};
  EXPECT_EQ(accelerationFromSdl(flat), glm::vec3(0, 0, -1));
  // Standing upright in portrait: +g on y.
  const float upright[6] = {0.0f, SDL_STANDARD_GRAVITY, 0.0f, 0, 0, 0};
  EXPECT_EQ(accelerationFromSdl(upright), glm::vec3(0, -1, 0));
  // Right edge down: SDL reads -g on x, the game +1.
  const float right[6] = {-SDL_STANDARD_GRAVITY / 2, 0.0f, 0.0f, 0, 0, 0};
  EXPECT_EQ(accelerationFromSdl(right), glm::vec3(0.5f, 0, 0));
}

TEST(SdlMapping, TouchPositionsScaleToTheWindowAndStayInside) {
  EXPECT_EQ(touchToWindow(0.5f, 0.25f, 800, 400), glm::vec2(400, 100));
  // Positions beyond the edge are limited to the window, so 1.2 of 800 gives 800 and not 960.
  EXPECT_EQ(touchToWindow(1.2f, -0.1f, 800, 400), glm::vec2(800, 0));
  EXPECT_EQ(touchToWindow(NAN, 1.0f, 800, 400), glm::vec2(0, 400));
  // A window with a negative or zero size has no extent, so the touch lands on the origin.
  EXPECT_EQ(touchToWindow(0.5f, 0.5f, -5, 0), glm::vec2(0, 0));
}

}  // namespace
}  // namespace qv::input
