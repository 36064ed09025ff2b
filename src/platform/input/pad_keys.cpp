/*
 * Turns keys, buttons and axes into driving amounts from 0 to 1, plus a signed steering value.
 * padAmounts() applies padAmount() to each binding of a PadKeys set, and standard() supplies the
 * default set.
 */
#include "platform/input/pad_keys.h"

#include <algorithm>

namespace qv::input {

const PadKeys& PadKeys::standard() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const PadKeys keys{
      .gas = {{Key::Up, Key::W}, {GamepadButton::A}, GamepadAxis::RightTrigger},
      .brake = {{Key::Down, Key::S}, {GamepadButton::B}, GamepadAxis::LeftTrigger},
      .left = {{Key::Left, Key::A}, {GamepadButton::DpadLeft}, std::nullopt},
      .right = {{Key::Right, Key::D}, {GamepadButton::DpadRight}, std::nullopt},
      .handbrake = {{Key::Space}, {GamepadButton::X}, std::nullopt},
      .boost = {{Key::LeftShift}, {GamepadButton::Y}, std::nullopt},
      .steeringAxis = GamepadAxis::LeftX,
  };
  return keys;
}

float padAmount(const InputState& state, const PadBinding& binding) {
  const bool digital = std::any_of(binding.keys.begin(), binding.keys.end(),
                                   [&](Key k) { return state.keyHeld(k); }) ||
                       std::any_of(binding.buttons.begin(), binding.buttons.end(),
                                   [&](GamepadButton b) { return state.gamepad.buttonHeld(b); });
  // A held key or button outranks the axis: with the trigger at 0.3 and the key down, the amount
  // is 1.
  if (digital) return 1.0f;
  // Any axis can stand in for a trigger; only its positive half presses.
  return binding.trigger ? std::clamp(state.gamepad.axis(*binding.trigger), 0.0f, 1.0f) : 0.0f;
}

PadAmounts padAmounts(const InputState& state, const PadKeys& keys) {
  return PadAmounts{
      .gas = padAmount(state, keys.gas),
      .brake = padAmount(state, keys.brake),
      .left = padAmount(state, keys.left),
      .right = padAmount(state, keys.right),
      .handbrake = padAmount(state, keys.handbrake),
      .boost = padAmount(state, keys.boost),
      .stickSteer = clampToAxisRange(GamepadAxis::LeftX, state.gamepad.axis(keys.steeringAxis)),
  };
}

}  // namespace qv::input
