/*
 * Stateless translations from SDL's codes and units to the game's. The three code lookups return
 * nullopt for anything the game has no name for, and the backend then ignores that event. The
 * value conversions also limit or rescale what they are given, so callers can pass SDL's numbers
 * straight in.
 */
#include "platform/input/sdl_mapping.h"

#include <SDL_sensor.h>

#include <algorithm>
#include <cmath>

namespace qv::input {

std::optional<Key> keyFromScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // Works by offset, so Key must list A to Z without gaps and in order: D is 3 past A in SDL and
    // has to be 3 past Key::A too. The digits 1 to 9 below rely on the same rule.
    return static_cast<Key>(keyIndex(Key::A) + (scancode - SDL_SCANCODE_A));
  }
  // SDL orders the digit row as on the keyboard: 1 to 9, then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<Key>(keyIndex(Key::Digit1) + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return Key::Digit0;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    // The keypad's Enter shares Key::Return, so the game cannot tell the two apart.
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_F11:
      return Key::F11;
    case SDL_SCANCODE_AC_BACK:
      return Key::AndroidBack;
    default:
      return std::nullopt;
  }
}

std::optional<GamepadButton> buttonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

std::optional<GamepadAxis> axisFromSdl(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return std::nullopt;
  }
}

float axisValueFromSdl(GamepadAxis axis, Sint16 value) {
  // Sint16 reaches one step further down than up: -32768 / 32767 is just under -1, so it is raised
  // to exactly -1.
  float normalized = std::max(static_cast<float>(value) / 32767.0f, -1.0f);
  if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) normalized = -normalized;
  return clampToAxisRange(axis, normalized);
}

// Only the first three values are used, as x, y and z. Dividing by negative gravity changes unit
// and direction in one go: a device flat on its back reports z of about +9.81, which becomes -1.
glm::vec3 accelerationFromSdl(const float (&data)[6]) {
  glm::vec3 a{data[0], data[1], data[2]};
  return a / -SDL_STANDARD_GRAVITY;
}

glm::vec2 touchToWindow(float x, float y, int windowWidth, int windowHeight) {
  // NaN and infinity become 0 before scaling, so they never reach pointer positions. In an 800
  // pixel wide window 0.5 gives 400, and 1.0 gives 800, the far edge itself.
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  return {unit(x) * static_cast<float>(std::max(windowWidth, 0)),
          unit(y) * static_cast<float>(std::max(windowHeight, 0))};
}

}  // namespace qv::input
