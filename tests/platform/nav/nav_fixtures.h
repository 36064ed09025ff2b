#pragma once
// Small lots for the navigation tests: a ground slab with its top at y = 0 plus a few boxes.

#include "platform/nav/nav_input.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace qv::nav::testing {

inline NavBox groundSlab(float sizeX, float sizeZ) {
  return NavBox{{0.0f, -0.1f, 0.0f}, {sizeX * 0.5f, 0.1f, sizeZ * 0.5f}, {1.0f, 0.0f, 0.0f, 0.0f}};
}

// A wall standing on the ground, turned by yawDegrees about +y.
inline NavBox wall(float x, float z, float halfX, float halfZ, float yawDegrees = 0.0f,
                   float height = 2.0f) {
  const glm::quat turn = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
  return NavBox{{x, height * 0.5f, z}, {halfX, height * 0.5f, halfZ}, turn};
}

// A ramp of raw triangles rising along +x from (x0, y0) to (x1, y1), 2 * halfWidth wide in z.
inline NavTriangles ramp(float x0, float y0, float x1, float y1, float halfWidth,
                         bool frontFaceUp = true) {
  NavTriangles tris;
  tris.vertices = {
      {x0, y0, -halfWidth}, {x1, y1, -halfWidth}, {x1, y1, halfWidth}, {x0, y0, halfWidth}};
  if (frontFaceUp) {
    tris.indices = {0, 2, 1, 0, 3, 2};
  } else {
    tris.indices = {0, 1, 2, 0, 2, 3};
  }
  return tris;
}

// Ground, a 2 m high deck at x 10..16 and a ramp up to it from x = 0.
inline NavInput deckWithRamp(bool rampFacesUp = true) {
  NavInput input;
  input.boxes = {groundSlab(40.0f, 40.0f),
                 NavBox{{13.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 3.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}};
  input.triangles = ramp(0.0f, 0.0f, 10.0f, 2.0f, 2.0f, rampFacesUp);
  return input;
}

// A closed square pen of four walls centred on (x, z), inner half size `inner`.
inline void addPen(NavInput& input, float x, float z, float inner, float halfThickness = 0.2f) {
  const float mid = inner + halfThickness;
  const float along = inner + 2.0f * halfThickness;
  input.boxes.push_back(wall(x - mid, z, halfThickness, along));
  input.boxes.push_back(wall(x + mid, z, halfThickness, along));
  input.boxes.push_back(wall(x, z - mid, along, halfThickness));
  input.boxes.push_back(wall(x, z + mid, along, halfThickness));
}

inline NavInput openLot(float size = 20.0f) {
  return NavInput{{groundSlab(size, size)}, {}};
}

// True when p (seen from above) lies in the box's footprint grown by margin on every side.
inline bool inFootprint(const glm::vec3& p, const NavBox& box, float margin) {
  const glm::vec3 local = glm::inverse(glm::normalize(box.rotation)) * (p - box.centre);
  return std::abs(local.x) < box.halfExtents.x + margin &&
         std::abs(local.z) < box.halfExtents.z + margin;
}

inline float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace qv::nav::testing
