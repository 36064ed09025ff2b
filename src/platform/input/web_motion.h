#pragma once
// The browser's motion sensor (devicemotion), read by the page into screen-aligned axes in
// m/s² (see scripts/web/site/game.js). Web build only.

#include <glm/vec3.hpp>

#include <optional>

namespace qv::input {

// The latest reading in the game's units (g, y up the screen, flat on a table z = -1), or
// nullopt while the browser has given none (no sensor, or permission not granted).
std::optional<glm::vec3> browserAcceleration();

}  // namespace qv::input
