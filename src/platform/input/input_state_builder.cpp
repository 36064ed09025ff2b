/*
 * Folds device events into one InputState that lives across frames. Down and up calls change the
 * held state and record an edge beside it, and beginFrame() clears the edges while leaving held
 * state, positions and axes alone. It therefore has to run before a frame's events are applied, or
 * their edges would be lost.
 */
#include "platform/input/input_state_builder.h"

#include <algorithm>
#include <cmath>

namespace qv::input {

void InputStateBuilder::beginFrame() {
  state_.keysPressed.reset();
  state_.keysReleased.reset();
  state_.gamepad.pressed.reset();
  state_.gamepad.released.reset();
  // Lifted pointers stay listed until here, so the game gets one frame in which to see wentUp.
  std::erase_if(state_.pointers, [](const Pointer& p) { return !p.held; });
  for (Pointer& p : state_.pointers) {
    p.wentDown = false;
    p.wentUp = false;
    p.delta = glm::vec2{0.0f};
  }
}

void InputStateBuilder::keyDown(Key key) {
  const std::size_t i = keyIndex(key);
  // The range check covers Key::Count and beyond; the held check stops key repeat from raising a
  // second pressed edge.
  if (i >= kKeyCount || state_.keysHeld[i]) return;
  state_.keysHeld[i] = true;
  state_.keysPressed[i] = true;
}

void InputStateBuilder::keyUp(Key key) {
  const std::size_t i = keyIndex(key);
  if (i >= kKeyCount || !state_.keysHeld[i]) return;
  state_.keysHeld[i] = false;
  // The pressed edge is left set, so a tap that begins and ends within one frame reads as pressed
  // and released but not held.
  state_.keysReleased[i] = true;
}

Pointer* InputStateBuilder::findPointer(PointerId id) {
  const auto found = std::find_if(state_.pointers.begin(), state_.pointers.end(),
                                  [id](const Pointer& p) { return p.id == id; });
  return found == state_.pointers.end() ? nullptr : &*found;
}

void InputStateBuilder::pointerDown(PointerId id, PointerKind kind, glm::vec2 position) {
  Pointer* p = findPointer(id);
  if (p != nullptr && p->held) {
    // A second down for a touching pointer counts as movement only, without a new wentDown.
    pointerMove(id, position);
    return;
  }
  if (p == nullptr) {
    // Growing the vector can move its elements, so pointers obtained from findPointer() earlier
    // must not be used after this.
    p = &state_.pointers.emplace_back();
    p->id = id;
    p->kind = kind;
    p->position = position;
  } else {
    // Lifted and touched again within one frame: one entry keeps both edges.
    p->delta += position - p->position;
    p->position = position;
  }
  p->held = true;
  p->wentDown = true;
}

void InputStateBuilder::pointerMove(PointerId id, glm::vec2 position) {
  Pointer* p = findPointer(id);
  if (p == nullptr || !p->held) return;
  // Deltas add up over the frame: moves from x 10 to 14 and then to 11 leave a delta of 1.
  p->delta += position - p->position;
  p->position = position;
}

void InputStateBuilder::pointerUp(PointerId id, glm::vec2 position) {
  // The move has to come first, since pointerMove() ignores a pointer that is no longer held.
  pointerMove(id, position);
  pointerUp(id);
}

void InputStateBuilder::pointerUp(PointerId id) {
  Pointer* p = findPointer(id);
  if (p == nullptr || !p->held) return;
  p->held = false;
  p->wentUp = true;
}

void InputStateBuilder::setAcceleration(glm::vec3 acceleration) {
  // One NaN or infinite component rejects the whole reading, and the previous one stays in force.
  if (std::isfinite(acceleration.x) && std::isfinite(acceleration.y) &&
      std::isfinite(acceleration.z)) {
    state_.acceleration = acceleration;
  }
}

void InputStateBuilder::setGamepadAxis(GamepadAxis axis, float value) {
  const auto i = static_cast<std::size_t>(axis);
  if (i < kGamepadAxisCount) state_.gamepad.axes[i] = clampToAxisRange(axis, value);
}

void InputStateBuilder::gamepadButtonDown(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  if (i >= kGamepadButtonCount || state_.gamepad.held[i]) return;
  state_.gamepad.held[i] = true;
  state_.gamepad.pressed[i] = true;
}

void InputStateBuilder::gamepadButtonUp(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  if (i >= kGamepadButtonCount || !state_.gamepad.held[i]) return;
  state_.gamepad.held[i] = false;
  state_.gamepad.released[i] = true;
}

void InputStateBuilder::releaseGamepad() {
  // Held buttons must be copied into released before held is cleared; the OR keeps edges already
  // recorded this frame.
  state_.gamepad.released |= state_.gamepad.held;
  state_.gamepad.held.reset();
  state_.gamepad.axes.fill(0.0f);
}

void InputStateBuilder::releaseAll() {
  state_.keysReleased |= state_.keysHeld;
  state_.keysHeld.reset();
  for (Pointer& p : state_.pointers) {
    if (p.held) {
      p.held = false;
      p.wentUp = true;
    }
  }
  releaseGamepad();
}

}  // namespace qv::input
