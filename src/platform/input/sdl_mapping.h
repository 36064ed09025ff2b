#pragma once
// Translations from SDL's codes and units to the game's, kept apart from the backend so they
// can be checked without a window or a device.

#include "platform/input/gamepad.h"
#include "platform/input/key.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>
#include <SDL_stdinc.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace qv::input {

// By physical position, so WASD stays WASD on any layout.
[[nodiscard]] std::optional<Key> keyFromScancode(SDL_Scancode scancode);
[[nodiscard]] std::optional<GamepadButton> buttonFromSdl(Uint8 button);
[[nodiscard]] std::optional<GamepadAxis> axisFromSdl(Uint8 axis);
// Raw SDL axis value to -1..1 (triggers 0..1) before the deadzone; stick y flipped so up is +.
[[nodiscard]] float axisValueFromSdl(GamepadAxis axis, Sint16 value);
// SDL reports m/s^2 pointing away from the ground; the game wants g pointing toward it.
[[nodiscard]] glm::vec3 accelerationFromSdl(const float (&data)[6]);
// Touch position (0..1 across the window) to window pixels, clamped to the window.
[[nodiscard]] glm::vec2 touchToWindow(float x, float y, int windowWidth, int windowHeight);

}  // namespace qv::input
