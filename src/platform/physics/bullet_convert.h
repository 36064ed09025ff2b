#pragma once
// glm <-> Bullet conversions, for the physics module and the car controller built on it.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/pose.h"

namespace qv::physics::bullet {

inline btVector3 toBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBt(const Pose& p) {
  return btTransform(toBt(p.rotation), toBt(p.position));
}
inline Pose toPose(const btTransform& t) {
  return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

}  // namespace qv::physics::bullet
