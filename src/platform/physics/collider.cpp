/*
 * Passes a collider's enabling, disabling and changes on to the PhysicsSystem of its node's world.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_system.h"
#include "platform/scene/world.h"

namespace qv::physics {
namespace {

// Null while the component is detached or its node has no world; callers then do nothing.
PhysicsSystem* systemOf(const scene::Component& c) {
  scene::World* w = c.attached() ? c.node().world() : nullptr;
  return w ? w->service<PhysicsSystem>() : nullptr;
}

}  // namespace

void Collider::refresh() {
  if (PhysicsSystem* s = systemOf(*this)) s->invalidate(*this);
}

void Collider::onEnabled() {
  if (PhysicsSystem* s = systemOf(*this)) s->addCollider(*this);
}

void Collider::onDisabled() {
  if (PhysicsSystem* s = systemOf(*this)) s->removeCollider(*this);
}

}  // namespace qv::physics
