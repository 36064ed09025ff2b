#pragma once
// Registers Collider and Rigidbody with their scene-file fields. Calling it again on the
// same registry does nothing.

#include "platform/scene/type_registry.h"

namespace qv::physics {

void registerPhysicsComponents(scene::TypeRegistry& registry);

}  // namespace qv::physics
