/*
 * Fills in the common kinds of quad, leaving uv, rotation and clip at their defaults.
 */
#include "platform/render/quad2d.h"

namespace qv::render {

Quad2D Quad2D::solid(const Rect& dest, const glm::vec4& color) {
  Quad2D q;
  q.dest = dest;
  q.colors.fill(color);
  return q;
}

Quad2D Quad2D::verticalGradient(const Rect& dest, const glm::vec4& top, const glm::vec4& bottom) {
  Quad2D q;
  q.dest = dest;
  // Corner order goes clockwise from the top left, so both top corners come first.
  q.colors = {top, top, bottom, bottom};
  return q;
}

Quad2D Quad2D::textured(const Rect& dest, TextureId texture, const glm::vec4& tint) {
  Quad2D q = solid(dest, tint);
  q.texture = texture;
  return q;
}

}  // namespace qv::render
