#pragma once
// Small builders for bodies used across the physics tests.

#include <string>

#include <gtest/gtest.h>

#include "platform/physics/world.h"

namespace qv::physics::testing {

// Names parameterised cases after their `name` field.
struct ByName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& p) const {
    return p.param.name;
  }
};

inline ColliderDesc boxCollider(const glm::vec3& size, float friction = 0.8f) {
  ColliderDesc c;
  c.shape = ColliderShape::box;
  c.size = size;
  c.friction = friction;
  return c;
}

inline BodyDesc boxBody(BodyType type, const glm::vec3& centre, const glm::vec3& size,
                        float mass = 0.0f, std::string tag = {}) {
  BodyDesc d;
  d.type = type;
  d.mass = mass;
  d.pose.position = centre;
  d.colliders.push_back(boxCollider(size));
  d.tag = std::move(tag);
  return d;
}

// A 100 x 1 x 100 m static slab whose top face is the plane y = 0.
inline BodyId addFloor(World& world, float friction = 0.8f) {
  BodyDesc d = boxBody(BodyType::fixed, {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
  d.colliders.front().friction = friction;
  d.tag = "floor";
  return world.addBody(d);
}

inline BodyId addTrigger(World& world, const glm::vec3& centre, const glm::vec3& size,
                         std::string tag = "Park") {
  BodyDesc d = boxBody(BodyType::fixed, centre, size, 0.0f, std::move(tag));
  d.trigger = true;
  return world.addBody(d);
}

inline void runTicks(World& world, int ticks) {
  for (int i = 0; i < ticks; ++i) world.step();
}

}  // namespace qv::physics::testing
