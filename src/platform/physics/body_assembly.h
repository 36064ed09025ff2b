#pragma once
// Turns a node that owns a body, its Rigidbody (if any) and the colliders that join it into
// a body description for the physics World. Collider placements are taken relative to the
// owner as the nodes stand now, with every node's scale folded into the sizes.

#include <span>

#include "platform/physics/body_desc.h"
#include "platform/physics/pose.h"

namespace qv::scene {
class Node;
}

namespace qv::physics {

class Collider;
class Rigidbody;

// The node's pose in the world, scale left out.
Pose worldPoseOf(const scene::Node& node);
// The node's scale in the world, every ancestor's folded in (absolute values).
glm::vec3 worldScaleOf(const scene::Node& node);

// A body of `owner`: static when `rigidbody` is null; triggers are never dynamic (a trigger
// on a moving owner is kinematic and follows it).
BodyDesc assembleBody(const scene::Node& owner, const Rigidbody* rigidbody, bool trigger,
                      std::span<const Collider* const> colliders);

}  // namespace qv::physics
