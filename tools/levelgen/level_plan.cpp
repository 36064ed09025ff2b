/*
 * Converts plan coordinates and headings to world axes; a ground point's y becomes world z.
 */
#include "levelgen/level_plan.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace qv::levelgen {

glm::vec3 worldPoint(const Place& p) {
  return {p.at.x, p.elevation, p.at.y};
}

glm::vec2 headingDirection(float headingDeg) {
  const float r = glm::radians(headingDeg);
  return {std::sin(r), std::cos(r)};
}

glm::vec2 localToGround(const Place& p, glm::vec2 local) {
  const float r = glm::radians(p.heading);
  const float c = std::cos(r);
  const float s = std::sin(r);
  // At heading 90, local (0, 1) becomes +X and local (1, 0) becomes -Z.
  return p.at + glm::vec2(local.x * c + local.y * s, -local.x * s + local.y * c);
}

}  // namespace qv::levelgen
