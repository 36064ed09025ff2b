#pragma once
// What the navigation build takes from the physics: every static, solid collider of the
// level as a box (cylinders, capsules and spheres by their bounding boxes).

#include <span>

#include "platform/nav/nav_input.h"
#include "platform/physics/static_collider.h"

namespace qv::nav {

NavBox navBoxOf(const physics::StaticCollider& collider);
NavInput navInputOf(std::span<const physics::StaticCollider> colliders);

}  // namespace qv::nav
