#pragma once
// Which keys and gamepad controls work the vehicle pad's controls, and how much each is
// pressed this frame. Keys and buttons press fully (0 or 1); triggers press as far as they go;
// the strongest source wins.

#include "platform/input/input_state.h"

#include <optional>
#include <vector>

namespace qv::input {

struct PadBinding {
  std::vector<Key> keys;
  std::vector<GamepadButton> buttons;
  std::optional<GamepadAxis> trigger;  // read 0..1
};

struct PadKeys {
  PadBinding gas;
  PadBinding brake;
  PadBinding left;
  PadBinding right;
  PadBinding handbrake;
  PadBinding boost;
  GamepadAxis steeringAxis = GamepadAxis::LeftX;  // the steering wheel, -1..1

  // Gas Up/W/right trigger/A, brake Down/S/left trigger/B, left Left/A/d-pad left,
  // right Right/D/d-pad right, handbrake Space/X, boost LeftShift/Y, wheel from the left stick.
  // (Gamepad A and keyboard A are different controls.)
  [[nodiscard]] static const PadKeys& standard();
};

struct PadAmounts {
  float gas = 0.0f;
  float brake = 0.0f;
  float left = 0.0f;
  float right = 0.0f;
  float handbrake = 0.0f;
  float boost = 0.0f;
  float stickSteer = 0.0f;
  friend bool operator==(const PadAmounts&, const PadAmounts&) = default;
};

[[nodiscard]] float padAmount(const InputState& state, const PadBinding& binding);
[[nodiscard]] PadAmounts padAmounts(const InputState& state,
                                    const PadKeys& keys = PadKeys::standard());

}  // namespace qv::input
