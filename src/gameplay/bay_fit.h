#pragma once
// Whether a car stands in its parking bay: every tyre's ground contact inside the bay's
// rectangle and the car's heading within 15 degrees of the bay's axis, nose in or tail in.
//
// The rectangle is the footprint of the bay's "Park" trigger box, which the level generator
// lays on the inner edges of the painted lines; the trigger only tells the judge that the car
// is near, the footprint decides whether it is in. Plain geometry, so that the quick route
// checks in the bare physics judge the same way.

#include <array>

#include <glm/vec2.hpp>

namespace quorvale {

inline constexpr float kBayHeadingToleranceDeg = 15.0f;

// A bay on the ground, in its own frame: x across, y along its axis (the node's +Z).
struct BayRect {
  glm::vec2 centre{0.0f};
  glm::vec2 halfSize{1.4f, 2.7f};  // half width across, half length along
};

// The car as the judge sees it, in the bay's frame: tyre contacts and the way its nose points.
struct CarFootprint {
  std::array<glm::vec2, 4> wheels{};
  glm::vec2 forward{0.0f, 1.0f};
};

[[nodiscard]] bool wheelsInBay(const BayRect& bay, const CarFootprint& car);
[[nodiscard]] bool headingFitsBay(const CarFootprint& car);
[[nodiscard]] bool standsInBay(const BayRect& bay, const CarFootprint& car);

}  // namespace quorvale
