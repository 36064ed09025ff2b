#include "platform/vehicle/chase_camera.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace qv::vehicle {
namespace {

float wrapAngle(float a) {
  a = std::fmod(a + glm::pi<float>(), glm::two_pi<float>());
  if (a < 0.0f) a += glm::two_pi<float>();
  return a - glm::pi<float>();
}

float headingOf(const physics::Pose& pose) {
  const glm::vec3 f = pose.transformVector({0.0f, 0.0f, 1.0f});
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;  // pointing straight up/down
  return std::atan2(f.x, f.z);
}

glm::vec3 flatForward(float yaw) {
  return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

CameraPose looking(const glm::vec3& position, const glm::vec3& lookAt, const glm::vec3& up) {
  CameraPose pose;
  pose.position = position;
  pose.lookAt = lookAt;
  glm::vec3 direction = lookAt - position;
  if (glm::length(direction) < 1e-4f) direction = glm::vec3(0.0f, 0.0f, 1.0f);
  pose.rotation = glm::quatLookAt(glm::normalize(direction), up);
  return pose;
}

}  // namespace

void ChaseCamera::setDistance(float distance) {
  if (std::isfinite(distance) && distance >= 0.0f) settings_.distance = distance;
}

void ChaseCamera::setHeight(float height) {
  if (std::isfinite(height) && height >= 0.0f) settings_.height = height;
}

void ChaseCamera::nextView() {
  switch (view_) {
    case CameraView::chase:
      view_ = CameraView::topDown;
      break;
    case CameraView::topDown:
      view_ = CameraView::bumper;
      break;
    case CameraView::bumper:
      view_ = CameraView::chase;
      break;
  }
}

CameraPose ChaseCamera::update(const physics::Pose& target, float dtUnscaled,
                               const physics::World* world, physics::BodyId ignore) {
  const float dt = std::isfinite(dtUnscaled) && dtUnscaled > 0.0f ? dtUnscaled : 0.0f;
  const float heading = headingOf(target);
  if (!hasYaw_) {
    yaw_ = heading;
    hasYaw_ = true;
  } else {
    // Frame-rate independent exponential approach toward the car's heading.
    const float follow = 1.0f - std::exp(-settings_.yawSharpness * dt);
    yaw_ = wrapAngle(yaw_ + wrapAngle(heading - yaw_) * follow);
  }
  switch (view_) {
    case CameraView::topDown:
      return topDown(target);
    case CameraView::bumper:
      return bumper(target, settings_);
    case CameraView::chase:
      break;
  }
  return chase(target, world, ignore);
}

CameraPose ChaseCamera::chase(const physics::Pose& target, const physics::World* world,
                              physics::BodyId ignore) const {
  const glm::vec3 pivot = target.position + glm::vec3(0.0f, settings_.lookHeight, 0.0f);
  const glm::vec3 desired = target.position - flatForward(yaw_) * settings_.distance +
                            glm::vec3(0.0f, settings_.height, 0.0f);
  glm::vec3 position = desired;
  const float reach = glm::length(desired - pivot);
  if (world && reach > 1e-4f) {
    physics::QueryFilter filter;
    filter.groups = settings_.obstacleGroups;
    filter.ignore = ignore;
    if (const auto hit = world->raycast(pivot, desired, filter)) {
      const float allowed =
          std::max(settings_.minDistance, hit->fraction * reach - settings_.wallMargin);
      if (allowed < reach) position = pivot + (desired - pivot) * (allowed / reach);
    }
  }
  return looking(position, pivot, {0.0f, 1.0f, 0.0f});
}

CameraPose ChaseCamera::topDown(const physics::Pose& target) const {
  const glm::vec3 above = target.position + glm::vec3(0.0f, settings_.topDownHeight, 0.0f);
  // Screen-up is the car's heading, so the car drives up the screen.
  return looking(above, target.position, flatForward(yaw_));
}

CameraPose ChaseCamera::bumper(const physics::Pose& target, const ChaseCameraSettings& s) {
  const glm::vec3 eye = target.transformPoint({0.0f, s.bumperHeight, s.bumperForward});
  const glm::vec3 ahead = eye + target.transformVector({0.0f, 0.0f, 10.0f});
  return looking(eye, ahead, target.transformVector({0.0f, 1.0f, 0.0f}));
}

}  // namespace qv::vehicle
