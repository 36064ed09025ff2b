#pragma once
// Input fed by code: the headless script runner and tests drive the game through this with
// the same frame edges as a real device. Values are taken as given (no deadzone, no easing).

#include "platform/input/input.h"
#include "platform/input/input_state_builder.h"

namespace qv::input {

class ScriptedInput final : public Input {
 public:
  [[nodiscard]] const InputState& state() const override { return builder_.state(); }
  void beginFrame() override { builder_.beginFrame(); }

  void pressKey(Key key) { builder_.keyDown(key); }
  void releaseKey(Key key) { builder_.keyUp(key); }

  // Pointer 0 is the mouse, any other id a finger.
  void pointerDown(PointerId id, glm::vec2 position);
  void pointerMove(PointerId id, glm::vec2 position);
  void pointerUp(PointerId id);

  // The device turned about its long axis; x is clamped to -1..1.
  void setTilt(float x);
  void setAcceleration(glm::vec3 acceleration) { builder_.setAcceleration(acceleration); }

  // Any of these also marks the gamepad connected.
  void setGamepadAxis(GamepadAxis axis, float value);
  void pressGamepadButton(GamepadButton button);
  void releaseGamepadButton(GamepadButton button);
  void disconnectGamepad();

 private:
  InputStateBuilder builder_;
};

}  // namespace qv::input
