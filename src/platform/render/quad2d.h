#pragma once
// What the UI hands the renderer: rectangles in overlay pixels (top-left origin, y down),
// coloured per corner and optionally textured, rotated and clipped. Colours are sRGB with
// straight (not premultiplied) alpha.

#include <glm/vec4.hpp>

#include <array>
#include <optional>

#include "platform/render/handles.h"

namespace qv::render {

struct Rect {
  float x = 0.0F;
  float y = 0.0F;
  float width = 0.0F;
  float height = 0.0F;

  [[nodiscard]] float right() const { return x + width; }
  [[nodiscard]] float bottom() const { return y + height; }
};

enum Corner { kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3 };

struct Quad2D {
  Rect dest;
  TextureId texture{};  // none draws plain white, tinted by the corner colours
  Rect uv{0.0F, 0.0F, 1.0F, 1.0F};
  std::array<glm::vec4, 4> colors{glm::vec4(1.0F), glm::vec4(1.0F), glm::vec4(1.0F),
                                  glm::vec4(1.0F)};  // indexed by Corner
  float rotation = 0.0F;     // radians about the rect's centre, clockwise on screen
  std::optional<Rect> clip;  // pixels outside it are not drawn; not rotated with the quad

  static Quad2D solid(const Rect& dest, const glm::vec4& color);
  static Quad2D verticalGradient(const Rect& dest, const glm::vec4& top, const glm::vec4& bottom);
  static Quad2D textured(const Rect& dest, TextureId texture, const glm::vec4& tint = glm::vec4(1));
};

}  // namespace qv::render
