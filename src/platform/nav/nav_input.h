#pragma once
// What the navigation build walks on and around: the static colliders of a level, flattened to
// world-space boxes, plus any triangles the scene hands over as they are (ramps, kerbs).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/nav/nav_area.h"

namespace qv::nav {

// An oriented box in world space. Cylinders and spheres are handed over as their bounding boxes.
struct NavBox {
  glm::vec3 centre{0.0f};
  glm::vec3 halfExtents{0.5f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  // An upright cylinder (axis along the local y of `rotation`).
  static NavBox fromCylinder(const glm::vec3& centre, float radius, float halfHeight,
                             const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  static NavBox fromSphere(const glm::vec3& centre, float radius);
};

// Raw triangles; each consecutive index triple is one triangle. A triangle can be walked on when
// its front face (counter-clockwise seen from above, as in OpenGL) points up within the slope.
struct NavTriangles {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
};

struct NavInput {
  std::vector<NavBox> boxes;
  NavTriangles triangles;
};

// The box's footprint seen from above.
NavArea footprintOf(const NavBox& box);

// The world-space corners of a box, bit 0/1/2 of the index choosing -/+ on local x/y/z.
std::array<glm::vec3, 8> boxCorners(const NavBox& box);

// Appends the 12 triangles of a box, every one wound so its front face looks outward.
void appendBoxTriangles(const NavBox& box, NavTriangles& out);

// Empty when the input can be built; otherwise what is wrong with it, naming the culprit.
std::string validateInput(const NavInput& input);

// Every box and raw triangle as one soup (boxes first). The input must be valid.
NavTriangles gatherTriangles(const NavInput& input);

}  // namespace qv::nav
