#pragma once
// Bullet objects behind a World, for code built directly on Bullet (the raycast car).
// Everything else should stay on the World API.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/world.h"

namespace qv::physics::bullet {

btDiscreteDynamicsWorld& dynamicsWorld(World& world);
// Null for an unknown id.
btRigidBody* rigidBody(World& world, BodyId id);
// Invalid for a body that is not one of this world's.
BodyId bodyOf(const World& world, const btRigidBody* body);

}  // namespace qv::physics::bullet
