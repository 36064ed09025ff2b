#pragma once
// The colliders of a tree of parts as bodies of a bare physics World: the same boxes and
// triggers the scene's Collider components make, for checking layouts and routes without a
// scene. Every collider is a static body of its own, like a Collider on a node without a
// Rigidbody.

#include <vector>

#include "levelgen/scene_part.h"
#include "platform/physics/pose.h"
#include "platform/physics/world.h"

namespace qv::levelgen {

// The part's rotation: its pitch first, then its yaw, as scene rotations compose.
glm::quat partRotation(const Part& part);

// Adds a body for every collider at or below `part`; `parent` is where the part's parent is.
void addPartBodies(physics::World& world, const Part& part, const physics::Pose& parent = {});

// The ground every mission stands on: a slab whose top is at y = 0.
void addGroundBody(physics::World& world);
// The same ground as a part, for the scenes.
Part groundPart(const std::string& color, const std::string& texture);

}  // namespace qv::levelgen
