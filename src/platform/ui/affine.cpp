/*
 * Builds, inverts and measures 2D transforms, and maps rects through them. placeRect() splits a
 * transform into axis lengths, an angle and a pivot, giving a rect that is still to be turned,
 * while boundingRect() encloses the transformed corners and keeps no rotation.
 */
#include "platform/ui/affine.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace qv::ui {

Affine2 Affine2::rotation(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // Columns: where x and y end up. With y down, (1,0) -> (c,s) is a clockwise turn.
  return {glm::mat2(c, s, -s, c), glm::vec2(0.0f)};
}

Affine2 Affine2::about(glm::vec2 pivot, glm::vec2 scale, float radians, glm::vec2 offset) {
  // Applies right to left: with pivot (10,0), scale 2, no turn and no offset, (12,0) becomes
  // (2,0), then (4,0), then (14,0).
  return translation(pivot + offset) * rotation(radians) * scaling(scale) * translation(-pivot);
}

float Affine2::determinant() const {
  return linear[0][0] * linear[1][1] - linear[1][0] * linear[0][1];
}

std::optional<Affine2> Affine2::inverse() const {
  const float det = determinant();
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
  // glm takes the values column by column, so the second one is the lower left element.
  const glm::mat2 inv(linear[1][1] / det, -linear[0][1] / det, -linear[1][0] / det,
                      linear[0][0] / det);
  // Solving q = linear * p + offset for p gives inv * q - inv * offset.
  return Affine2{inv, -(inv * offset)};
}

float Affine2::lengthScale() const {
  // Scaling by (2,8) has determinant 16 and gives 4, the geometric mean of the two factors.
  return std::sqrt(std::abs(determinant()));
}

float Affine2::angle() const {
  return std::atan2(linear[0][1], linear[0][0]);
}

PlacedRect placeRect(const Affine2& transform, const Rect& local, glm::vec2 localPivot) {
  const float sx = glm::length(transform.linear[0]);
  // The y axis keeps the sign of the determinant: a mirrored node stays mirrored in size.
  const float sy = sx > 0.0f ? transform.determinant() / sx : glm::length(transform.linear[1]);
  const glm::vec2 pivot = transform.apply(localPivot);
  const glm::vec2 a = pivot + glm::vec2(sx, sy) * (local.min() - localPivot);
  const glm::vec2 b = pivot + glm::vec2(sx, sy) * (local.max() - localPivot);
  // A negative sy swaps the corners vertically, so min and max are taken again.
  return {Rect::fromMinMax(glm::min(a, b), glm::max(a, b)), transform.angle(), pivot};
}

Rect boundingRect(const Affine2& transform, const Rect& local) {
  // After a turn, any of the four corners can be the extreme one, so min and max alone would not
  // do.
  const glm::vec2 corners[4] = {
      transform.apply(local.min()), transform.apply({local.x + local.width, local.y}),
      transform.apply(local.max()), transform.apply({local.x, local.y + local.height})};
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  for (const auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Rect::fromMinMax(lo, hi);
}

}  // namespace qv::ui
