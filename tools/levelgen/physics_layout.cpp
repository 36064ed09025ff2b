/*
 * Turns a tree of parts into bodies of a physics world, and describes the ground as such a tree.
 * The walk goes from parent to child and hands each part's pose down. addGroundBody sends
 * groundPart through that same walk, so the size and friction used for checking are those of the
 * scenes' ground.
 */
#include "levelgen/physics_layout.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/log/log.h"

namespace qv::levelgen {
namespace {

// The ground the car can reach: the city and a margin. The navigation mesh is built over it,
// so it is no bigger than that needs; the grass beyond is drawn only.
constexpr float kGroundSize = 200.0f;
constexpr float kHorizonSize = 700.0f;

// An unknown name quietly becomes a box; the match is case-sensitive.
physics::ColliderShape shapeOf(const std::string& name) {
  if (name == "cylinder") return physics::ColliderShape::cylinder;
  if (name == "sphere") return physics::ColliderShape::sphere;
  if (name == "capsule") return physics::ColliderShape::capsule;
  return physics::ColliderShape::box;
}

}  // namespace

glm::quat partRotation(const Part& part) {
  return glm::angleAxis(glm::radians(part.yaw), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(part.pitch), glm::vec3(1, 0, 0));
}

void addPartBodies(physics::World& world, const Part& part, const physics::Pose& parent) {
  // Parent on the left: the child's offset is turned by the parent's rotation. A part without a
  // collider still passes its pose on.
  const physics::Pose here = parent * physics::Pose{part.position, partRotation(part)};
  if (part.collider) {
    const HitShape& c = *part.collider;
    physics::BodyDesc d;
    d.pose = here;
    d.trigger = c.trigger;
    d.tag = part.tag;
    physics::ColliderDesc shape;
    shape.shape = shapeOf(c.shape);
    shape.size = c.size;
    shape.radius = c.radius;
    shape.height = c.height;
    shape.local.position = c.center;
    shape.friction = c.friction;
    d.colliders.push_back(shape);
    if (!world.addBody(d).valid()) log::errorf("no body for part {}", part.name);
  }
  for (const Part& child : part.children) addPartBodies(world, child, here);
}

void addGroundBody(physics::World& world) {
  addPartBodies(world, groundPart("#ffffff", ""));
}

Part groundPart(const std::string& color, const std::string& texture) {
  Part g = flatBox("Ground", {0.0f, -0.5f, 0.0f}, {kGroundSize, 1.0f, kGroundSize}, color, texture);
  g.mesh->textureScale = 0.125f;
  // The offset is from the slab's centre at y = -0.5, so the plane lies at -0.05, just under the
  // slab's top at 0, and the slab covers it.
  Part horizon =
      flatBox("Horizon", {0.0f, 0.45f, 0.0f}, {kHorizonSize, 0.0f, kHorizonSize}, color, texture);
  horizon.mesh->shape = "plane";
  horizon.mesh->textureScale = 0.125f;
  g.children.push_back(std::move(horizon));
  HitShape c;
  c.size = {kGroundSize, 1.0f, kGroundSize};
  c.friction = 0.9f;
  g.collider = c;
  g.tag = "ground";
  return g;
}

}  // namespace qv::levelgen
