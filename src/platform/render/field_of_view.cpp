/*
 * Widens a vertical field of view where needed to reach a minimum horizontal one at the given
 * aspect ratio.
 */
#include "platform/render/field_of_view.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace qv::render {

float verticalFieldOfView(float verticalDeg, float minHorizontalDeg, float aspect) {
  // The negated comparisons also catch NaN.
  if (!(minHorizontalDeg > 0.0f) || !(aspect > 0.0f) || !std::isfinite(aspect)) return verticalDeg;
  const float halfAcross = glm::radians(std::min(minHorizontalDeg, 170.0f)) * 0.5f;
  // A minimum of 60 degrees at aspect 0.5 needs about 98 degrees vertically.
  const float needed = glm::degrees(2.0f * std::atan(std::tan(halfAcross) / aspect));
  return std::clamp(std::max(verticalDeg, needed), 1.0f, 170.0f);
}

}  // namespace qv::render
