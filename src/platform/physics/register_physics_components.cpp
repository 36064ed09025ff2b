/*
 * Binds each scene-file field name to a member pointer of Collider or Rigidbody, and offers their
 * refresh() as an operation named "Refresh".
 */
#include "platform/physics/register_physics_components.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace qv::physics {

void registerPhysicsComponents(scene::TypeRegistry& registry) {
  // Collider stands for both types, as this function adds the two together; a registry that
  // already holds it gets neither.
  if (registry.find(std::type_index(typeid(Collider)))) return;
  // These strings are what scene files refer to, so renaming a member must leave its string
  // unchanged.
  registry.add<Collider>("Collider")
      .field("shape", &Collider::shape)
      .field("size", &Collider::size)
      .field("radius", &Collider::radius)
      .field("height", &Collider::height)
      .field("center", &Collider::center)
      .field("isTrigger", &Collider::isTrigger)
      .field("friction", &Collider::friction)
      .field("restitution", &Collider::restitution)
      .operation("Refresh", &Collider::refresh);
  registry.add<Rigidbody>("Rigidbody")
      .field("bodyType", &Rigidbody::bodyType)
      .field("mass", &Rigidbody::mass)
      .field("linearDamping", &Rigidbody::linearDamping)
      .field("angularDamping", &Rigidbody::angularDamping)
      .field("centerOfMass", &Rigidbody::centerOfMass)
      .field("neverSleep", &Rigidbody::neverSleep)
      .field("watchContacts", &Rigidbody::watchContacts)
      .operation("Refresh", &Rigidbody::refresh);
}

}  // namespace qv::physics
