#pragma once
// Applies device changes to an InputState with the frame-edge rules every backend shares:
// a key or button is "pressed" only in the frame it went down and "released" only in the frame
// it went up; beginFrame() turns those edges over and drops pointers lifted last frame.
// Repeated downs of something already held and ups of something not held are ignored.

#include "platform/input/input_state.h"

namespace qv::input {

class InputStateBuilder {
 public:
  [[nodiscard]] const InputState& state() const { return state_; }

  void beginFrame();

  void keyDown(Key key);
  void keyUp(Key key);

  void pointerDown(PointerId id, PointerKind kind, glm::vec2 position);
  // Ignored for pointers that are not touching.
  void pointerMove(PointerId id, glm::vec2 position);
  void pointerUp(PointerId id, glm::vec2 position);
  void pointerUp(PointerId id);
  void setMousePosition(glm::vec2 position) { state_.mousePosition = position; }

  void setAcceleration(glm::vec3 acceleration);

  void setGamepadConnected(bool connected) { state_.gamepad.connected = connected; }
  // The value as the game should see it (deadzone already applied); clamped to the axis range.
  void setGamepadAxis(GamepadAxis axis, float value);
  void gamepadButtonDown(GamepadButton button);
  void gamepadButtonUp(GamepadButton button);
  // Buttons go up (with their edges) and axes return to rest.
  void releaseGamepad();

  // Everything held goes up, as when the window loses focus; nothing stays stuck down.
  void releaseAll();

 private:
  Pointer* findPointer(PointerId id);
  InputState state_;
};

}  // namespace qv::input
