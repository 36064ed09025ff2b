#pragma once
// A rigid transform (position + rotation) as the physics and the car controller hand it out.
// Rotation is a unit quaternion; scale never enters physics.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace qv::physics {

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& local) const {
    return position + rotation * local;
  }
  [[nodiscard]] glm::vec3 transformVector(const glm::vec3& local) const { return rotation * local; }
  [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& world) const {
    return glm::inverse(rotation) * (world - position);
  }
  // `local` expressed in this pose's frame, returned in the parent frame.
  [[nodiscard]] Pose operator*(const Pose& local) const {
    return {transformPoint(local.position), glm::normalize(rotation * local.rotation)};
  }
  [[nodiscard]] Pose inverse() const {
    const glm::quat inv = glm::inverse(rotation);
    return {inv * -position, inv};
  }
  [[nodiscard]] glm::mat4 matrix() const;

  static Pose translation(const glm::vec3& p) { return {p, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}; }
  // Position lerp and rotation slerp (shortest arc); t = 0 gives `a`.
  static Pose interpolate(const Pose& a, const Pose& b, float t);
  // Rotation of `degrees` about the world Y axis at `position`.
  static Pose yawed(const glm::vec3& position, float degrees);
};

// True when every component of the pose is finite and the rotation is close to unit length.
bool isValid(const Pose& pose);

}  // namespace qv::physics
