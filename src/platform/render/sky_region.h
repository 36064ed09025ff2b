#pragma once
// Where on the screen the sky can show anything but the fog's colour: above a line just below
// the horizon, lowered where a low sun's glow reaches under it. Below that line the sky is the
// fog's colour, which the frame is cleared to, so the sky's pixels are spent only above it.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace qv::render {

// Lowest height of the view direction (its sine of elevation) at which the sky differs from
// the fog: the horizon band's lower edge, or lower still for a glow around a low sun.
[[nodiscard]] float lowestSkyElevation(const glm::vec3& toSun, const glm::vec3& sunLight);

// The part of the screen (corners in normalised device coordinates, a convex polygon in fan
// order) that holds every pixel whose view direction is at or above `elevation`; empty when
// no pixel can.
[[nodiscard]] std::vector<glm::vec2> skyRegion(const glm::mat4& inverseViewProjection,
                                               const glm::vec3& eye, float elevation);

}  // namespace qv::render
