#pragma once
// A part of the ground seen from above: x and z in world space.

#include <glm/vec2.hpp>

namespace qv::nav {

struct NavArea {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  [[nodiscard]] bool contains(glm::vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
  }
  [[nodiscard]] bool overlaps(const NavArea& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y;
  }
};

}  // namespace qv::nav
