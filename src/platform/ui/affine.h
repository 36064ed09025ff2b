#pragma once
// A 2D affine transform in UI space (y down). It carries a node's layout frame (canvas units)
// to window pixels, with the canvas scale, node scale and animation offsets folded in.

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

#include <optional>

#include "platform/ui/rect.h"

namespace qv::ui {

struct Affine2 {
  glm::mat2 linear{1.0f};
  glm::vec2 offset{0.0f};

  static Affine2 translation(glm::vec2 by) { return {glm::mat2(1.0f), by}; }
  static Affine2 scaling(glm::vec2 factors) {
    return {glm::mat2(factors.x, 0.0f, 0.0f, factors.y), glm::vec2(0.0f)};
  }
  // Positive angles turn clockwise on screen, because y points down.
  static Affine2 rotation(float radians);
  // Scale and rotation about `pivot`, then a shift by `offset`.
  static Affine2 about(glm::vec2 pivot, glm::vec2 scale, float radians, glm::vec2 offset);

  [[nodiscard]] glm::vec2 apply(glm::vec2 p) const { return linear * p + offset; }
  [[nodiscard]] float determinant() const;
  // Nullopt when the transform squashes everything onto a line or a point (scale 0).
  [[nodiscard]] std::optional<Affine2> inverse() const;
  // How much areas grow, as a length factor: sqrt(|det|). Text sizes follow it.
  [[nodiscard]] float lengthScale() const;
  // Rotation of the transformed x axis, clockwise radians.
  [[nodiscard]] float angle() const;

  // (a * b).apply(p) == a.apply(b.apply(p)).
  friend Affine2 operator*(const Affine2& a, const Affine2& b) {
    return {a.linear * b.linear, a.linear * b.offset + a.offset};
  }
};

// `local` seen through `transform` as an upright rect turned by `rotation` about `pivot`: the
// shape of the draw list items. Exact unless a turned parent carries a child scaled unevenly
// (a shear), where the rect keeps the transformed axes' lengths.
struct PlacedRect {
  Rect rect;
  float rotation = 0.0f;
  glm::vec2 pivot{0.0f};
};
PlacedRect placeRect(const Affine2& transform, const Rect& local, glm::vec2 localPivot);

// Smallest upright rect around `local` after `transform`.
Rect boundingRect(const Affine2& transform, const Rect& local);

}  // namespace qv::ui
