/*
 * Turns collider descriptions into the Bullet shapes a body is made with, and gives contacts the
 * friction and restitution of the colliders that touch. buildShape makes one child per collider in
 * list order, then wraps them in a compound unless a lone centred collider can serve as it is.
 * That order lets an index reported by Bullet lead back to a ColliderDesc, which combineMaterials
 * relies on while contact points are added.
 */
#include "platform/physics/shape_builder.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/body_record.h"
#include "platform/physics/bullet_convert.h"

namespace qv::physics {
namespace {

// Box and cylinder shapes in Bullet take half extents, so a box of size 2, 1, 4 is passed as 1,
// 0.5, 2.
std::unique_ptr<btCollisionShape> makeShape(const ColliderDesc& c) {
  switch (c.shape) {
    case ColliderShape::box:
      return std::make_unique<btBoxShape>(bullet::toBt(c.size * 0.5f));
    case ColliderShape::sphere:
      return std::make_unique<btSphereShape>(c.radius);
    case ColliderShape::capsule:
      // Bullet's capsule height is the straight part between the caps.
      return std::make_unique<btCapsuleShape>(c.radius, c.height - 2.0f * c.radius);
    case ColliderShape::cylinder:
      return std::make_unique<btCylinderShape>(btVector3(c.radius, c.height * 0.5f, c.radius));
  }
  return std::make_unique<btSphereShape>(c.radius);
}

// Compares exactly: a tiny offset, or the quaternion -1, 0, 0, 0, counts as not identity and
// merely costs a compound.
bool isIdentity(const Pose& p) {
  return p.position == glm::vec3(0.0f) && p.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

const ColliderDesc* colliderAt(const btCollisionObjectWrapper* wrap, int index) {
  const BodyRecord* record = recordOf(wrap->getCollisionObject());
  if (!record || record->colliders.empty()) return nullptr;
  return &record->colliders[static_cast<std::size_t>(record->colliderFromIndex(index))];
}

bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                      int index0, const btCollisionObjectWrapper* wrap1, int, int index1) {
  const ColliderDesc* c0 = colliderAt(wrap0, index0);
  const ColliderDesc* c1 = colliderAt(wrap1, index1);
  const float f0 = c0 ? c0->friction : wrap0->getCollisionObject()->getFriction();
  const float f1 = c1 ? c1->friction : wrap1->getCollisionObject()->getFriction();
  const float r0 = c0 ? c0->restitution : wrap0->getCollisionObject()->getRestitution();
  const float r1 = c1 ? c1->restitution : wrap1->getCollisionObject()->getRestitution();
  // Same combination rule as Bullet's own, per collider instead of per body.
  point.m_combinedFriction = std::clamp(f0 * f1, 0.0f, 10.0f);
  point.m_combinedRestitution = r0 * r1;
  return true;
}

}  // namespace

BuiltShape buildShape(const std::vector<ColliderDesc>& colliders, const glm::vec3& centerOfMass) {
  BuiltShape built;
  for (const ColliderDesc& c : colliders) built.children.push_back(makeShape(c));
  const bool single = colliders.size() == 1 && isIdentity(colliders.front().local) &&
                      centerOfMass == glm::vec3(0.0f);
  if (single) return built;
  built.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Pose local = colliders[i].local;
    // A collider at height 1 on a body with its centre of mass at 0.4 lands at 0.6 in the
    // compound.
    local.position -= centerOfMass;
    // The compound holds a plain pointer, so BuiltShape has to keep the child alive alongside it.
    built.compound->addChildShape(bullet::toBt(local), built.children[i].get());
  }
  return built;
}

bool hasMixedMaterials(const std::vector<ColliderDesc>& colliders) {
  return std::any_of(colliders.begin(), colliders.end(), [&](const ColliderDesc& c) {
    return c.friction != colliders.front().friction ||
           c.restitution != colliders.front().restitution;
  });
}

void installMaterialCallback() {
  // A Bullet global shared by the whole process; setting it again for another World stores the
  // same pointer.
  gContactAddedCallback = &combineMaterials;
}

}  // namespace qv::physics
