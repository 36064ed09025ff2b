#pragma once
// Everything the game reads from the device in one frame. Plain data: backends fill it through
// InputStateBuilder, the game reads it through Input.

#include "platform/input/gamepad.h"
#include "platform/input/key.h"
#include "platform/input/pointer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace qv::input {

// A phone lying flat on its back, screen up, in g.
inline constexpr glm::vec3 kRestingAcceleration{0.0f, 0.0f, -1.0f};

struct InputState {
  KeySet keysHeld;
  KeySet keysPressed;   // went down this frame
  KeySet keysReleased;  // went up this frame
  // Touching fingers and the mouse while its left button is down, plus those lifted this frame.
  std::vector<Pointer> pointers;
  glm::vec2 mousePosition{0.0f};  // last known, with or without a button down
  // Like a phone's accelerometer, in g with gravity included: x right, y up the screen, z out
  // of the screen; lying flat reads (0, 0, -1), tilting the right edge down makes x positive.
  glm::vec3 acceleration = kRestingAcceleration;
  GamepadState gamepad;

  [[nodiscard]] bool keyHeld(Key key) const { return keysHeld[keyIndex(key)]; }
  [[nodiscard]] bool keyPressed(Key key) const { return keysPressed[keyIndex(key)]; }
  [[nodiscard]] bool keyReleased(Key key) const { return keysReleased[keyIndex(key)]; }
  // Escape on desktops, the back key on phones.
  [[nodiscard]] bool backKeyHeld() const {
    return keyHeld(Key::Escape) || keyHeld(Key::AndroidBack);
  }
  [[nodiscard]] bool backKeyPressed() const {
    return keyPressed(Key::Escape) || keyPressed(Key::AndroidBack);
  }
  [[nodiscard]] const Pointer* pointer(PointerId id) const;
};

}  // namespace qv::input
