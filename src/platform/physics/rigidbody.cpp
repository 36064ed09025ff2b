/*
 * Reports enabling, disabling and explicit refreshes of a Rigidbody to the PhysicsSystem, which
 * rebuilds at its next sync.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_system.h"
#include "platform/scene/world.h"

namespace qv::physics {
namespace {

// Does nothing when the component is detached or no system is registered.
void invalidate(const scene::Component& c) {
  scene::World* w = c.attached() ? c.node().world() : nullptr;
  if (PhysicsSystem* s = w ? w->service<PhysicsSystem>() : nullptr) s->invalidate(c);
}

}  // namespace

void Rigidbody::refresh() {
  invalidate(*this);
}
void Rigidbody::onEnabled() {
  invalidate(*this);
}
void Rigidbody::onDisabled() {
  invalidate(*this);
}

}  // namespace qv::physics
