#pragma once
// The vertex layouts the GPU sees. A world vertex carries a colour so a static batch can bake
// each item's tint and still draw many differently painted boxes in one call.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>

namespace qv::render {

struct WorldVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  std::array<std::uint8_t, 4> color;  // sRGB, multiplies the material colour
};
static_assert(sizeof(WorldVertex) == 36);

struct OverlayVertex {
  glm::vec2 position;  // overlay pixels
  glm::vec2 uv;
  std::array<std::uint8_t, 4> color;
  glm::vec4 clip;  // left, top, right, bottom in overlay pixels
};
static_assert(sizeof(OverlayVertex) == 36);

[[nodiscard]] std::array<std::uint8_t, 4> packColor(const glm::vec4& color);

}  // namespace qv::render
