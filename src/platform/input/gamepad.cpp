/*
 * Shapes raw axis values into the ranges the game expects and maps gamepad controls to and from
 * text through two name tables.
 */
#include "platform/input/gamepad.h"

#include "platform/input/name_table.h"

#include <algorithm>
#include <cmath>

namespace qv::input {
namespace {

// Positions must follow the order of GamepadButton, because the enum value is the index into this
// table.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames{
    "A",     "B",    "X",      "Y",        "LeftShoulder", "RightShoulder",
    "Start", "Back", "DpadUp", "DpadDown", "DpadLeft",     "DpadRight"};
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

}  // namespace

float clampToAxisRange(GamepadAxis axis, float value) {
  // std::clamp would let NaN through, so it is turned into rest first.
  if (std::isnan(value)) return 0.0f;
  return std::clamp(value, isTrigger(axis) ? 0.0f : -1.0f, 1.0f);
}

float applyDeadzone(float value, float deadzone) {
  if (std::isnan(value)) return 0.0f;
  value = std::clamp(value, -1.0f, 1.0f);
  // The 0.99 cap keeps the divisor below above zero, even for a requested deadzone of 1.
  deadzone = std::isnan(deadzone) ? 0.0f : std::clamp(deadzone, 0.0f, 0.99f);
  const float magnitude = std::abs(value);
  if (magnitude <= deadzone) return 0.0f;
  // With a deadzone of 0.2, a value of -0.6 becomes 0.4 / 0.8 with the sign restored, so -0.5.
  return std::copysign((magnitude - deadzone) / (1.0f - deadzone), value);
}

std::string_view gamepadButtonName(GamepadButton button) {
  return detail::nameOf(kButtonNames, button);
}
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
  return detail::findByName<GamepadButton>(kButtonNames, name);
}
std::string_view gamepadAxisName(GamepadAxis axis) {
  return detail::nameOf(kAxisNames, axis);
}
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) {
  return detail::findByName<GamepadAxis>(kAxisNames, name);
}

}  // namespace qv::input
