#pragma once
// Turns collider descriptions into Bullet shapes. A body with one centred collider uses the
// shape directly; anything else becomes a compound whose child index is the collider index.

#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <glm/vec3.hpp>

#include "platform/physics/body_desc.h"

namespace qv::physics {

struct BuiltShape {
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::unique_ptr<btCompoundShape> compound;  // null when the only child is the shape itself

  [[nodiscard]] btCollisionShape* root() const {
    return compound ? static_cast<btCollisionShape*>(compound.get()) : children.front().get();
  }
};

// `centerOfMass` (body frame) becomes the Bullet body origin, so the children are shifted by it.
BuiltShape buildShape(const std::vector<ColliderDesc>& colliders, const glm::vec3& centerOfMass);

// True when the colliders do not all share one friction and restitution.
bool hasMixedMaterials(const std::vector<ColliderDesc>& colliders);

// Per-collider friction/restitution for bodies flagged CF_CUSTOM_MATERIAL_CALLBACK.
void installMaterialCallback();

}  // namespace qv::physics
