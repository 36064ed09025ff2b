#pragma once
// One game controller as the game sees it: sticks with y up, triggers 0..1 and buttons with
// the same frame edges as keys. Axis values are stored after the deadzone.

#include <glm/vec2.hpp>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv::input {

enum class GamepadButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  LeftShoulder,
  RightShoulder,
  Start,
  Back,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

enum class GamepadAxis : std::uint8_t {
  LeftX,  // -1 left .. 1 right
  LeftY,  // -1 down .. 1 up
  RightX,
  RightY,
  LeftTrigger,   // 0 .. 1
  RightTrigger,  // 0 .. 1
  Count
};

inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

[[nodiscard]] constexpr bool isTrigger(GamepadAxis axis) {
  return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}
// Sticks go -1..1, triggers 0..1; out-of-range values are pulled in.
[[nodiscard]] float clampToAxisRange(GamepadAxis axis, float value);

struct GamepadDeadzones {
  float stick = 0.2f;
  float trigger = 0.05f;
};

// Values within `deadzone` of rest read as 0; beyond it the rest of the travel is stretched so
// that full deflection still reads as 1 and there is no jump at the edge.
[[nodiscard]] float applyDeadzone(float value, float deadzone);

struct GamepadState {
  bool connected = false;
  std::array<float, kGamepadAxisCount> axes{};
  std::bitset<kGamepadButtonCount> held;
  std::bitset<kGamepadButtonCount> pressed;   // went down this frame
  std::bitset<kGamepadButtonCount> released;  // went up this frame

  [[nodiscard]] float axis(GamepadAxis a) const { return axes[static_cast<std::size_t>(a)]; }
  [[nodiscard]] glm::vec2 leftStick() const {
    return {axis(GamepadAxis::LeftX), axis(GamepadAxis::LeftY)};
  }
  [[nodiscard]] glm::vec2 rightStick() const {
    return {axis(GamepadAxis::RightX), axis(GamepadAxis::RightY)};
  }
  [[nodiscard]] float leftTrigger() const { return axis(GamepadAxis::LeftTrigger); }
  [[nodiscard]] float rightTrigger() const { return axis(GamepadAxis::RightTrigger); }
  [[nodiscard]] bool buttonHeld(GamepadButton b) const { return held[index(b)]; }
  [[nodiscard]] bool buttonPressed(GamepadButton b) const { return pressed[index(b)]; }
  [[nodiscard]] bool buttonReleased(GamepadButton b) const { return released[index(b)]; }

 private:
  static constexpr std::size_t index(GamepadButton b) { return static_cast<std::size_t>(b); }
};

// Names for scripts and bindings: "A", "LeftShoulder", "DpadLeft", "LeftX", "RightTrigger"...
[[nodiscard]] std::string_view gamepadButtonName(GamepadButton button);
[[nodiscard]] std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);
[[nodiscard]] std::string_view gamepadAxisName(GamepadAxis axis);
[[nodiscard]] std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);

}  // namespace qv::input
