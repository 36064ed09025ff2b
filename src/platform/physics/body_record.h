#pragma once
// What the World keeps per body. Bullet's user pointer points here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/body_desc.h"
#include "platform/physics/body_id.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/shape_builder.h"

namespace qv::physics {

struct BodyRecord {
  BodyId id;
  BodyType type = BodyType::fixed;
  bool trigger = false;
  bool vehicle = false;
  bool watched = false;
  bool reportImpacts = false;
  std::string tag;
  std::uint64_t userId = 0;
  glm::vec3 centerOfMass{0.0f};
  std::vector<ColliderDesc> colliders;
  BuiltShape shape;
  std::unique_ptr<btRigidBody> body;

  // Where the body was at the end of the tick before last and the last one, for rendering
  // in between. Kept apart from the live transform, which moveKinematic sets ahead of time.
  btTransform previous = btTransform::getIdentity();
  btTransform tickEnd = btTransform::getIdentity();
  // Velocities at the start of the current tick, for impact speeds.
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};

  // Collider index of a manifold or ray shape index.
  [[nodiscard]] int colliderFromIndex(int index) const {
    if (!shape.compound || index < 0 || index >= static_cast<int>(colliders.size())) return 0;
    return index;
  }
  [[nodiscard]] const std::string& colliderTag(int collider) const {
    const std::string& own = colliders[static_cast<std::size_t>(collider)].tag;
    return own.empty() ? tag : own;
  }
  [[nodiscard]] std::uint64_t colliderUserId(int collider) const {
    const std::uint64_t own = colliders[static_cast<std::size_t>(collider)].userId;
    return own == 0 ? userId : own;
  }
  // The Bullet transform sits on the centre of mass; our poses sit on the body origin.
  [[nodiscard]] Pose poseOf(const btTransform& t) const {
    Pose p = bullet::toPose(t);
    p.position -= p.rotation * centerOfMass;
    return p;
  }
  [[nodiscard]] btTransform transformOf(const Pose& p) const {
    return bullet::toBt(Pose{p.transformPoint(centerOfMass), p.rotation});
  }
  [[nodiscard]] bool moves() const { return type != BodyType::fixed; }
};

inline BodyRecord* recordOf(const btCollisionObject* object) {
  return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

}  // namespace qv::physics
