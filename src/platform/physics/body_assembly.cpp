/*
 * Copies a node, its optional Rigidbody and its colliders into a plain BodyDesc. The owner's
 * unscaled world pose is taken first, and each collider is then expressed relative to it. Since
 * that pose carries no scale, world scale is multiplied into sizes, radii, heights and the centre
 * of mass instead. Nothing is validated here.
 */
#include "platform/physics/body_assembly.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/node.h"

namespace qv::physics {
namespace {

ColliderDesc describeCollider(const Collider& collider, const Pose& ownerPose) {
  const scene::Node& node = collider.node();
  const glm::vec3 scale = worldScaleOf(node);
  const glm::vec3 centre = glm::vec3(node.worldMatrix() * glm::vec4(collider.center, 1.0f));
  ColliderDesc desc;
  desc.shape = collider.shape;
  desc.size = collider.size * scale;
  // A round section stays round under uneven scale by taking the larger factor. With scale (2, 1,
  // 3), a cylinder of radius 0.5 and height 2 gets radius 1.5 and height 2.
  const float across = std::max(scale.x, scale.z);
  switch (collider.shape) {
    case ColliderShape::sphere:
      desc.radius = collider.radius * std::max(across, scale.y);
      break;
    case ColliderShape::capsule:
    case ColliderShape::cylinder:
      desc.radius = collider.radius * across;
      desc.height = collider.height * scale.y;
      break;
    case ColliderShape::box:
      break;
  }
  // The centre went through the full world matrix, so its offset is already scaled when it is
  // brought into the owner's frame.
  desc.local.position = ownerPose.inverseTransformPoint(centre);
  desc.local.rotation = glm::normalize(glm::inverse(ownerPose.rotation) * node.rotation());
  desc.friction = collider.friction;
  desc.restitution = collider.restitution;
  desc.tag = node.tag();
  return desc;
}

}  // namespace

Pose worldPoseOf(const scene::Node& node) {
  return {node.position(), glm::normalize(node.rotation())};
}

glm::vec3 worldScaleOf(const scene::Node& node) {
  glm::vec3 scale(1.0f);
  for (const scene::Node* n = &node; n; n = n->parent()) scale *= glm::abs(n->localScale());
  return scale;
}

BodyDesc assembleBody(const scene::Node& owner, const Rigidbody* rigidbody, bool trigger,
                      std::span<const Collider* const> colliders) {
  BodyDesc desc;
  desc.pose = worldPoseOf(owner);
  desc.tag = owner.tag();
  desc.trigger = trigger;
  if (rigidbody) {
    desc.type = rigidbody->bodyType;
    desc.mass = rigidbody->mass;
    desc.linearDamping = rigidbody->linearDamping;
    desc.angularDamping = rigidbody->angularDamping;
    desc.neverSleep = rigidbody->neverSleep;
    desc.centerOfMass = rigidbody->centerOfMass * worldScaleOf(owner);
  }
  // Must come before the mass reset below, so that a trigger turned kinematic also loses its
  // Rigidbody's mass.
  if (trigger && desc.type == BodyType::dynamic) desc.type = BodyType::kinematic;
  if (desc.type != BodyType::dynamic) {
    desc.mass = 0.0f;
    desc.centerOfMass = glm::vec3(0.0f);
  }
  desc.colliders.reserve(colliders.size());
  // Reads desc.pose, so the pose has to be set by now; the collider pointers must not be null.
  for (const Collider* c : colliders) desc.colliders.push_back(describeCollider(*c, desc.pose));
  return desc;
}

}  // namespace qv::physics
