/*
 * Checks how boxes become triangles and how these are joined with raw triangles into one mesh
 * input. Boxes are measured through their corners, winding and surface area under several
 * rotations. The gathered list puts box triangles first and raw ones after them.
 */
#include "platform/nav/nav_input.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qv::nav {
namespace {

// Normalised because angleAxis expects a unit axis, and callers pass ones like (1, 1, 0).
glm::quat turn(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

TEST(NavBoxTriangles, EveryFaceLooksOutwardWhateverTheRotation) {
  const glm::quat rotations[] = {
      {1, 0, 0, 0},
      turn(90.0f, {0, 1, 0}),
      turn(30.0f, {1, 0, 0}) * turn(20.0f, {0, 0, 1}),
      turn(170.0f, {1, 1, 0}),
      glm::quat(3.0f, 0.0f, 1.5f, 0.0f),  // not unit length: must still be a pure rotation
  };
  const glm::vec3 halfExtents{2.0f, 0.5f, 1.0f};
  for (const glm::quat& rotation : rotations) {
    SCOPED_TRACE(::testing::Message() << rotation.w << " " << rotation.x << " " << rotation.y);
    const NavBox box{{3, 1, -2}, halfExtents, rotation};
    for (const glm::vec3& corner : boxCorners(box)) {
      // A rotation keeps lengths, so each corner stays sqrt(4 + 0.25 + 1), about 2.29, from the
      // centre. A quaternion used without normalising would scale the box.
      EXPECT_NEAR(glm::distance(corner, box.centre), glm::length(halfExtents), 1e-4f);
    }
    NavTriangles tris;
    appendBoxTriangles(box, tris);
    // Six faces of two triangles with three indices each.
    ASSERT_EQ(tris.indices.size(), 36u);
    float area = 0.0f;
    for (std::size_t t = 0; t < 36; t += 3) {
      const glm::vec3& a = tris.vertices[tris.indices[t]];
      const glm::vec3& b = tris.vertices[tris.indices[t + 1]];
      const glm::vec3& c = tris.vertices[tris.indices[t + 2]];
      const glm::vec3 normal = glm::cross(b - a, c - a);
      // The box is convex, so a normal that points away from the centre points outward.
      EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f - box.centre), 0.0f);
      area += 0.5f * glm::length(normal);
    }
    // 2 * (4*1 + 4*2 + 1*2): the surface of a 4 x 1 x 2 box
    EXPECT_NEAR(area, 28.0f, 1e-3f);
  }
}

TEST(NavInputGather, RawTrianglesKeepTheirVerticesAfterTheBoxes) {
  NavInput input;
  input.boxes = {NavBox{}, NavBox{{5, 0, 0}, {1, 1, 1}, {1, 0, 0, 0}}};
  input.triangles.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {7, 7, 7}};
  input.triangles.indices = {3, 1, 0};
  const NavTriangles soup = gatherTriangles(input);
  ASSERT_EQ(soup.indices.size(), 2u * 36u + 3u);
  // Two boxes use indices 0 to 71. Raw index 3 must be shifted past the box vertices, or it would
  // pick a box corner.
  EXPECT_EQ(soup.vertices[soup.indices[72]], glm::vec3(7, 7, 7));
  EXPECT_EQ(soup.vertices[soup.indices[73]], glm::vec3(1, 0, 0));
  EXPECT_EQ(soup.vertices[soup.indices[74]], glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace qv::nav
