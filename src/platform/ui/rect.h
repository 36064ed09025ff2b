#pragma once
// An axis-aligned rectangle in UI space: y grows downwards, (x, y) is the top-left corner.
// Used both in canvas units and in window pixels; the name of the variable says which.

#include <glm/vec2.hpp>

#include <optional>

namespace qv::ui {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect fromMinMax(glm::vec2 min, glm::vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  [[nodiscard]] glm::vec2 min() const { return {x, y}; }
  [[nodiscard]] glm::vec2 max() const { return {x + width, y + height}; }
  [[nodiscard]] glm::vec2 size() const { return {width, height}; }
  [[nodiscard]] glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // A point given as fractions of the size: (0,0) top-left, (1,1) bottom-right.
  [[nodiscard]] glm::vec2 pointAt(glm::vec2 fraction) const { return min() + fraction * size(); }

  // False for NaN sizes too, so a broken rect is never hit nor drawn.
  [[nodiscard]] bool hasArea() const { return width > 0.0f && height > 0.0f; }
  // Half-open, so two buttons that touch never both take the same point.
  [[nodiscard]] bool contains(glm::vec2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// The overlap of two rects; a rect without area when they do not overlap.
Rect intersection(const Rect& a, const Rect& b);

}  // namespace qv::ui
