/*
 * Turns scripted calls into the builder calls a device would cause, so they are read back through
 * state(). Pointer 0 goes in twice, as a pointer and as the mouse position, while other ids touch
 * only the pointer list.
 */
#include "platform/input/scripted_input.h"

#include "platform/input/tilt_simulator.h"

namespace qv::input {

void ScriptedInput::pointerDown(PointerId id, glm::vec2 position) {
  builder_.pointerDown(id, id == kMousePointer ? PointerKind::Mouse : PointerKind::Touch, position);
  if (id == kMousePointer) builder_.setMousePosition(position);
}

void ScriptedInput::pointerMove(PointerId id, glm::vec2 position) {
  builder_.pointerMove(id, position);
  if (id == kMousePointer) builder_.setMousePosition(position);
}

void ScriptedInput::pointerUp(PointerId id) {
  builder_.pointerUp(id);
}

void ScriptedInput::setTilt(float x) {
  builder_.setAcceleration(TiltSimulator::accelerationForTilt(x));
}

void ScriptedInput::setGamepadAxis(GamepadAxis axis, float value) {
  builder_.setGamepadConnected(true);
  builder_.setGamepadAxis(axis, value);
}

void ScriptedInput::pressGamepadButton(GamepadButton button) {
  builder_.setGamepadConnected(true);
  builder_.gamepadButtonDown(button);
}

void ScriptedInput::releaseGamepadButton(GamepadButton button) {
  builder_.gamepadButtonUp(button);
}

// Held gamepad controls are released before the connected flag drops, in the same order the SDL
// backend uses when its last controller goes.
void ScriptedInput::disconnectGamepad() {
  builder_.releaseGamepad();
  builder_.setGamepadConnected(false);
}

}  // namespace qv::input
