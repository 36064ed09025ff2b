/*
 * Computes the replay's camera poses without touching the scene: a share from the time left, an
 * overhead pose, and a mix of two poses by that share.
 */
#include "gameplay/replay_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace quorvale {

float topDownShare(float secondsLeft, const DirectorTiming& timing) {
  if (!std::isfinite(secondsLeft)) return 0.0f;
  const float blend = std::max(timing.blendSeconds, 1e-3f);
  // With the default timing, 4.2 s left gives 0, 3.6 s gives 0.5 and 3 s or less gives 1; the
  // floor on the blend time avoids dividing by zero.
  const float t = std::clamp((timing.topDownSeconds + blend - secondsLeft) / blend, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

qv::vehicle::CameraPose overhead(const glm::vec3& spot, float height, const glm::vec3& ahead) {
  glm::vec3 top(ahead.x, 0.0f, ahead.z);
  // A vertical direction flattens to almost nothing and could not be normalized, so +Z stands in.
  if (glm::length(top) < 1e-4f) top = glm::vec3(0.0f, 0.0f, 1.0f);
  qv::vehicle::CameraPose pose;
  pose.position = spot + glm::vec3(0.0f, height, 0.0f);
  pose.lookAt = spot;
  pose.rotation = glm::quatLookAt(glm::vec3(0.0f, -1.0f, 0.0f), glm::normalize(top));
  return pose;
}

qv::vehicle::CameraPose blendPoses(const qv::vehicle::CameraPose& from,
                                   const qv::vehicle::CameraPose& to, float share) {
  const float s = std::clamp(share, 0.0f, 1.0f);
  qv::vehicle::CameraPose pose;
  pose.position = glm::mix(from.position, to.position, s);
  pose.lookAt = glm::mix(from.lookAt, to.lookAt, s);
  pose.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, s));
  return pose;
}

}  // namespace quorvale
