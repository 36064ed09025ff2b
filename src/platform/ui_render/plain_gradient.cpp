/*
 * Recognises a sprite that is one bare opaque gradient and works out its colour at the four
 * corners of the shown part. Corner positions are projected on the gradient's direction in pixels,
 * and the result is scaled to 0..1 between the box's extreme projections. A sprite that fails a
 * test yields nullopt, so the caller must draw it another way.
 */
#include "platform/ui_render/plain_gradient.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::ui_render {
namespace {

// The returned pointer points into `sprite` and lives no longer than its fill.
const raster::LinearGradient* plainGradient(const raster::SpriteDesc& sprite) {
  if (sprite.layers.size() != 1) return nullptr;
  const raster::SpriteLayer& layer = sprite.layers.front();
  const auto* box = std::get_if<raster::RoundedRectShape>(&layer.shape);
  const auto* gradient = std::get_if<raster::LinearGradient>(&layer.fill);
  const bool fillsBox = box != nullptr && box->box == raster::kUnitBox && box->radius.value == 0;
  const bool plain =
      !layer.border && layer.opacity >= 1.0f && layer.offset.x == 0 && layer.offset.y == 0;
  if (!fillsBox || !plain || gradient == nullptr) return nullptr;
  // Both ends must be fully opaque; blends between them then are too.
  if (gradient->from.a != 255 || gradient->to.a != 255) return nullptr;
  return gradient;
}

glm::vec4 toUnit(raster::Rgba c) {
  return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

}  // namespace

std::optional<std::array<glm::vec4, 4>> plainGradientCorners(const raster::SpriteDesc& sprite,
                                                             glm::vec2 sizePx,
                                                             const render::Rect& uv) {
  const raster::LinearGradient* gradient = plainGradient(sprite);
  if (gradient == nullptr) return std::nullopt;
  // As the rasterizer runs it: across the projections of the box's corners on the direction,
  // in pixels (the box's aspect turns the angle's span).
  const float angle = gradient->angleDegrees * std::numbers::pi_v<float> / 180.0f;
  const glm::vec2 direction(std::cos(angle), std::sin(angle));
  const std::array<glm::vec2, 4> box{glm::vec2(0, 0), glm::vec2(sizePx.x, 0), sizePx,
                                     glm::vec2(0, sizePx.y)};
  // At 180 degrees a 200 px wide box spans about -200 to 0, so its left edge gets t = 1, the `to`
  // colour.
  float lo = glm::dot(box[0], direction);
  float hi = lo;
  for (const glm::vec2& corner : box) {
    lo = std::min(lo, glm::dot(corner, direction));
    hi = std::max(hi, glm::dot(corner, direction));
  }
  const glm::vec4 from = toUnit(gradient->from);
  const glm::vec4 to = toUnit(gradient->to);
  const auto at = [&](float u, float v) {
    const float along = glm::dot(glm::vec2(u, v) * sizePx, direction);
    // A box of no size has hi equal to lo; it takes `from` instead of dividing by zero.
    const float t = hi > lo ? std::clamp((along - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    return from + (to - from) * t;
  };
  std::array<glm::vec4, 4> corners;
  corners[render::kTopLeft] = at(uv.x, uv.y);
  corners[render::kTopRight] = at(uv.right(), uv.y);
  corners[render::kBottomRight] = at(uv.right(), uv.bottom());
  corners[render::kBottomLeft] = at(uv.x, uv.bottom());
  return corners;
}

}  // namespace qv::ui_render
