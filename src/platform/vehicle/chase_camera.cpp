/*
 * Places a camera that follows a car in one of three views. update() first moves the smoothed
 * heading and the reversing swing, then lets the current view choose eye, target and up vector,
 * and, when given a World, pulls the eye in front of obstacles before building the rotation. The
 * heading, swing and reach persist between frames; snap() makes the next update start from the
 * car's heading at once. setCarSpeed() must be fed for the chase view to swing round when
 * reversing.
 */
#include "platform/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace qv::vehicle {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Brings an angle into -pi..pi: 4 rad becomes about -2.28. fmod keeps the sign of its input, so
// negative remainders need the extra turn.
float wrapAngle(float a) {
  a = std::fmod(a + glm::pi<float>(), glm::two_pi<float>());
  if (a < 0.0f) a += glm::two_pi<float>();
  return a - glm::pi<float>();
}

// Zero faces +Z and a quarter turn faces +X; flatForward() is the inverse.
float headingOf(const physics::Pose& pose) {
  const glm::vec3 f = pose.transformVector({0.0f, 0.0f, 1.0f});
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;  // pointing straight up/down
  return std::atan2(f.x, f.z);
}

glm::vec3 flatForward(float yaw) {
  return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

float smoothstep(float t) {
  return t * t * (3.0f - 2.0f * t);
}

CameraPose looking(const glm::vec3& position, const glm::vec3& lookAt, const glm::vec3& up) {
  CameraPose pose;
  pose.position = position;
  pose.lookAt = lookAt;
  glm::vec3 direction = lookAt - position;
  if (glm::length(direction) < 1e-4f) direction = glm::vec3(0.0f, 0.0f, 1.0f);
  direction = glm::normalize(direction);
  // Looking straight along `up` has no roll: fall back to the world's depth axis.
  const glm::vec3 safeUp =
      glm::length(glm::cross(direction, up)) < 1e-4f ? glm::vec3(0.0f, 0.0f, 1.0f) : up;
  pose.rotation = glm::quatLookAt(direction, safeUp);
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
      setView(CameraView::topDown);
      break;
    case CameraView::topDown:
      setView(CameraView::lowRear);
      break;
    case CameraView::lowRear:
      setView(CameraView::chase);
      break;
  }
}

void ChaseCamera::setView(CameraView view) {
  if (view != view_) reach_ = 1.0f;  // the new view's line is checked afresh
  view_ = view;
}

// Speeds between the two thresholds keep the current state, so a car rocking around standstill
// does not swing the camera back and forth. With a threshold of 3, reversing starts below -3 and
// ends above 3.
void ChaseCamera::setCarSpeed(float kmh) {
  if (!std::isfinite(kmh)) return;
  if (kmh < -settings_.reverseKmh) reversing_ = true;
  if (kmh > settings_.reverseKmh) reversing_ = false;
}

void ChaseCamera::snap() {
  hasYaw_ = false;
  reach_ = 1.0f;
}

void ChaseCamera::follow(const physics::Pose& target, float dt) {
  const float heading = headingOf(target);
  if (!hasYaw_) {
    yaw_ = heading;
    swing_ = reversing_ ? 1.0f : 0.0f;
    hasYaw_ = true;
    return;
  }
  // Frame-rate independent exponential approach toward the car's heading.
  const float follow = 1.0f - std::exp(-settings_.yawSharpness * dt);
  // The inner wrap takes the short way round: from 3.0 to -3.0 rad it turns by +0.28, not -6.
  yaw_ = wrapAngle(yaw_ + wrapAngle(heading - yaw_) * follow);
  // The swing runs at a constant pace, so it takes the same time at any frame rate.
  const float step = settings_.swingSeconds > 0.0f ? dt / settings_.swingSeconds : 1.0f;
  swing_ = std::clamp(swing_ + (reversing_ ? step : -step), 0.0f, 1.0f);
}

CameraPose ChaseCamera::update(const physics::Pose& target, float dtUnscaled,
                               const physics::World* world, physics::BodyId ignore) {
  // A bad or zero time step freezes the smoothing, though a snap and the pull towards the car
  // still work.
  const float dt = std::isfinite(dtUnscaled) && dtUnscaled > 0.0f ? dtUnscaled : 0.0f;
  // Runs in every view, so the heading is up to date when the player switches.
  follow(target, dt);
  Aim aim{};
  switch (view_) {
    case CameraView::topDown:
      aim = topDown(target);
      break;
    case CameraView::lowRear:
      aim = lowRear(target);
      break;
    case CameraView::chase:
      aim = chase(target);
      break;
  }
  if (world != nullptr) aim.eye = keepClear(target, aim.eye, dt, *world, ignore);
  return looking(aim.eye, aim.lookAt, aim.up);
}

ChaseCamera::Aim ChaseCamera::chase(const physics::Pose& target) const {
  // A full swing adds half a turn and so puts the eye before the car's nose; the easing softens
  // both ends of the constant pace.
  const float yaw = yaw_ + glm::pi<float>() * smoothstep(swing_);
  const glm::vec3 pivot = target.position + kUp * settings_.lookHeight;
  const glm::vec3 eye =
      target.position - flatForward(yaw) * settings_.distance + kUp * settings_.height;
  return {eye, pivot, kUp};
}

ChaseCamera::Aim ChaseCamera::topDown(const physics::Pose& target) const {
  // Screen-up is the car's heading, so the car drives up the screen (and backs down it).
  return {target.position + kUp * settings_.topDownHeight, target.position, flatForward(yaw_)};
}

// Fixed to the car's own frame, so it pitches and rolls the eye's place with the car and skips the
// heading smoothing.
ChaseCamera::Aim ChaseCamera::lowRear(const physics::Pose& target) const {
  const glm::vec3 eye =
      target.transformPoint({0.0f, settings_.lowRearHeight, -settings_.lowRearDistance});
  const glm::vec3 ahead =
      target.transformPoint({0.0f, settings_.lowRearLookHeight, settings_.lowRearLookAhead});
  return {eye, ahead, kUp};
}

// Sweeps a sphere from the car to the wanted eye and keeps reach_, the part of that line in use. A
// hit at 0.4 of a 5 m line puts the camera 2 m out.
glm::vec3 ChaseCamera::keepClear(const physics::Pose& target, const glm::vec3& eye, float dt,
                                 const physics::World& world, physics::BodyId ignore) {
  physics::QueryFilter filter;
  filter.groups = settings_.obstacleGroups;
  filter.ignore = ignore;
  const float radius = settings_.clearance;
  // Over the roof when there is room there (not under a low beam), else the car's middle.
  glm::vec3 from = target.position + kUp * settings_.clearFrom;
  if (world.sphereOverlap(from, radius, filter)) {
    from = target.position + kUp * settings_.lookHeight;
  }
  float allowed = 1.0f;
  if (const auto hit = world.sphereSweep(from, eye, radius, filter)) allowed = hit->fraction;
  if (allowed <= reach_) {
    reach_ = allowed;  // in at once: never through the wall
  } else {
    // Moves out again gradually, so passing a row of posts does not make the camera jump outwards
    // after each one.
    reach_ += (allowed - reach_) * (1.0f - std::exp(-settings_.recoverSharpness * dt));
  }
  return from + (eye - from) * reach_;
}

}  // namespace qv::vehicle
