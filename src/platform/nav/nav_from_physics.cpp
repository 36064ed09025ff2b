/*
 * Turns physics colliders into navigation boxes, one per collider and in the same order, halving
 * full sizes and heights because NavBox stores half extents.
 */
#include "platform/nav/nav_from_physics.h"

namespace qv::nav {

NavBox navBoxOf(const physics::StaticCollider& c) {
  switch (c.shape) {
    case physics::ColliderShape::sphere:
      // The rotation is dropped, since turning a sphere does not change its bounds.
      return NavBox::fromSphere(c.pose.position, c.radius);
    case physics::ColliderShape::capsule:
    case physics::ColliderShape::cylinder:
      return NavBox::fromCylinder(c.pose.position, c.radius, c.height * 0.5f, c.pose.rotation);
    case physics::ColliderShape::box:
      break;
  }
  return NavBox{c.pose.position, c.size * 0.5f, c.pose.rotation};
}

NavInput navInputOf(std::span<const physics::StaticCollider> colliders) {
  NavInput input;
  input.boxes.reserve(colliders.size());
  for (const physics::StaticCollider& c : colliders) input.boxes.push_back(navBoxOf(c));
  return input;
}

}  // namespace qv::nav
