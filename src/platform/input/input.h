#pragma once
// The one way the game reads device input each frame, whatever feeds it (SDL on desktops,
// scripts in the headless runner and in tests).
//
// Frame order: beginFrame(), then the backend takes in this frame's device changes, then the
// game reads. Edges ("pressed", "went down") therefore describe exactly the changes since the
// last beginFrame().

#include "platform/input/input_state.h"

#include <span>

namespace qv::input {

class Input {
 public:
  virtual ~Input() = default;

  [[nodiscard]] virtual const InputState& state() const = 0;
  virtual void beginFrame() = 0;

  [[nodiscard]] bool backKeyHeld() const { return state().backKeyHeld(); }
  [[nodiscard]] bool backKeyPressed() const { return state().backKeyPressed(); }
  [[nodiscard]] glm::vec3 acceleration() const { return state().acceleration; }
  [[nodiscard]] bool keyHeld(Key key) const { return state().keyHeld(key); }
  [[nodiscard]] bool keyPressed(Key key) const { return state().keyPressed(key); }
  [[nodiscard]] bool keyReleased(Key key) const { return state().keyReleased(key); }
  [[nodiscard]] std::span<const Pointer> pointers() const { return state().pointers; }
  [[nodiscard]] const Pointer* pointer(PointerId id) const { return state().pointer(id); }
  [[nodiscard]] glm::vec2 mousePosition() const { return state().mousePosition; }
  [[nodiscard]] const GamepadState& gamepad() const { return state().gamepad; }
};

}  // namespace qv::input
