/*
 * Builds, blends and checks poses, and turns them into matrices for code that needs one.
 */
#include "platform/physics/pose.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace qv::physics {

glm::mat4 Pose::matrix() const {
  glm::mat4 m = glm::mat4_cast(rotation);
  // GLM matrices are column-major, so index 3 is the translation column.
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

Pose Pose::interpolate(const Pose& a, const Pose& b, float t) {
  return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t)};
}

Pose Pose::yawed(const glm::vec3& position, float degrees) {
  return {position, glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f))};
}

bool isValid(const Pose& pose) {
  const auto finite = [](float v) { return std::isfinite(v); };
  if (!finite(pose.position.x) || !finite(pose.position.y) || !finite(pose.position.z)) {
    return false;
  }
  const glm::quat& q = pose.rotation;
  if (!finite(q.w) || !finite(q.x) || !finite(q.y) || !finite(q.z)) return false;
  // A length of 1.0005 passes and 1.002 fails; the zero quaternion fails too, since its length is
  // 1 away.
  return std::abs(glm::length(q) - 1.0f) < 1e-3f;
}

}  // namespace qv::physics
