#pragma once
// A finger on the screen or the mouse with its left button down, in window pixels.

#include <glm/vec2.hpp>

#include <cstdint>

namespace qv::input {

using PointerId = std::int32_t;
// The mouse is always pointer 0; fingers get the lowest free id from 1 up, kept while they touch.
inline constexpr PointerId kMousePointer = 0;

enum class PointerKind : std::uint8_t { Mouse, Touch };

struct Pointer {
  PointerId id = kMousePointer;
  PointerKind kind = PointerKind::Mouse;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};  // movement this frame
  bool held = false;      // touching now
  bool wentDown = false;  // touched this frame
  bool wentUp = false;    // lifted this frame; a quick tap can have both edges in one frame
};

}  // namespace qv::input
