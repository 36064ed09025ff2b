/*
 * Judges a car against a bay by two independent tests, heading and tyre positions, with both given
 * in the bay's frame.
 */
#include "gameplay/bay_fit.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace quorvale {

bool wheelsInBay(const BayRect& bay, const CarFootprint& car) {
  for (const glm::vec2& w : car.wheels) {
    const glm::vec2 d = glm::abs(w - bay.centre);
    // The edge counts as inside; the negated form makes a NaN coordinate fail.
    if (!(d.x <= bay.halfSize.x && d.y <= bay.halfSize.y)) return false;
  }
  return true;
}

bool headingFitsBay(const CarFootprint& car) {
  const float length = glm::length(car.forward);
  if (!(length > 1e-6f)) return false;
  // Nose in or tail in: the angle to the axis either way round.
  const float alongAxis = std::abs(car.forward.y) / length;
  // The limit is about 0.966: forward (0.2, 1) gives 0.981 and fits, (0.3, 1) gives 0.958 and does
  // not.
  return alongAxis >= std::cos(glm::radians(kBayHeadingToleranceDeg));
}

bool standsInBay(const BayRect& bay, const CarFootprint& car) {
  return headingFitsBay(car) && wheelsInBay(bay, car);
}

}  // namespace quorvale
