/*
 * Drives a car along a path of straight legs, slowing for curves, for the end of an open path and
 * for bodies ahead. The first frame checks the settings, builds the path and picks the nearest
 * leg; until that succeeds ready_ stays unset and onFrame() does nothing. Each later frame finds
 * the car's progress along the path, steers for a point further on, takes the lowest speed that
 * the limits allow and then moves the node. Lengths and steering are worked out in the ground
 * plane, and height comes from the path alone.
 */
#include "gameplay/traffic_car.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/collision_groups.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How far along the path the point it steers for lies: long enough to round a street corner
// in one curve, short enough to stay in its lane.
constexpr float kPursuit = 5.0f;
constexpr float kTightestTurn = 4.0f;   // radius, metres
// At the tightest turn this allows sqrt(2.5 * 4), about 3.2 m/s.
constexpr float kCorneringGrip = 2.5f;  // sideways m/s^2 it allows itself in a curve
constexpr float kAcceleration = 2.5f;
constexpr float kBraking = 6.0f;
// The sweep ahead: at bonnet height, a little wider than the body.
constexpr float kSensorHeight = 0.8f;
constexpr float kSensorMargin = 0.5f;
// An open path's end counts as reached this close.
constexpr float kArrival = 0.05f;
constexpr float kSamePoint = 0.01f;
constexpr float kNothingAhead = std::numeric_limits<float>::infinity();

// The result's y holds the world's z, which yawOf() relies on.
glm::vec2 flat(glm::vec3 v) {
  return {v.x, v.z};
}

// Inverse of yawOf(): yaw 0 points along +z and a quarter turn along +x.
glm::vec3 travelDirection(float yaw) {
  return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

float yawOf(glm::vec2 direction) {
  return std::atan2(direction.x, direction.y);
}

}  // namespace

bool TrafficCar::settingsUsable() const {
  for (const float v : {cruiseKmh, reverseKmh, length, width, lookAhead}) {
    if (!std::isfinite(v) || v <= 0.0f) return false;
  }
  return std::isfinite(stopGap) && stopGap >= 0.0f;
}

void TrafficCar::onFirstFrame() {
  const glm::vec3 f = node().forward();
  yaw_ = yawOf({f.x, f.z});
  if (!settingsUsable()) {
    warnings_.warn(*this,
                   "cruiseKmh, reverseKmh, length, width and lookAhead must be positive and "
                   "stopGap not negative, so it stands still");
    return;
  }
  buildPath();
  if (!std::isfinite(path_.total) || path_.total <= 0.0f) {
    warnings_.warn(*this, "its path has fewer than two distinct points, so it stands still");
    return;
  }
  // Sets off on the leg nearest to where it stands.
  const glm::vec3 here = node().position();
  for (std::size_t leg = 1; leg < legCount(); ++leg) {
    // The strict comparison keeps the earlier leg when two are equally near.
    if (distanceToLeg(leg, here) < distanceToLeg(leg_, here)) leg_ = leg;
  }
  // Sets progress_ before the first onFrame() needs it.
  followPath(here);
  ready_ = true;
}

void TrafficCar::buildPath() {
  std::vector<glm::vec3> world;
  // Waypoints win over points when both are given.
  if (!waypoints.empty()) {
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
      if (auto* n = requireElement(waypoints, i, "waypoints", *this, warnings_)) {
        world.push_back(n->position());
      }
    }
  } else {
    const qv::scene::Node* parent = node().parent();
    const glm::mat4 frame = parent ? parent->worldMatrix() : glm::mat4(1.0f);
    // Points are given in the parent's space and converted once, so moving the parent later does
    // not move the path.
    for (const glm::vec3& p : points) world.emplace_back(frame * glm::vec4(p, 1.0f));
  }
  path_ = {};
  path_.closed = loop;
  for (const glm::vec3& p : world) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    // Points that coincide on the ground are dropped, since alongLeg() divides by the leg's
    // length. Two points differing only in height count as one.
    if (path_.points.empty() || glm::distance(flat(p), flat(path_.points.back())) > kSamePoint) {
      path_.points.push_back(p);
    }
  }
  // A loop closes itself from the last point to the first, so a last point repeating the first
  // would add a leg of no length.
  if (loop && path_.points.size() > 2 &&
      glm::distance(flat(path_.points.front()), flat(path_.points.back())) <= kSamePoint) {
    path_.points.pop_back();
  }
  // legCount() would wrap around for an empty open path, so measuring needs at least two points.
  if (path_.points.size() >= 2) measurePath();
}

// Notes the distance at which each leg starts: legs of 10 and 5 m give starts 0 and 10 and a total
// of 15.
void TrafficCar::measurePath() {
  path_.start.clear();
  path_.total = 0.0f;
  for (std::size_t leg = 0; leg < legCount(); ++leg) {
    path_.start.push_back(path_.total);
    path_.total += legLength(leg);
  }
}

std::size_t TrafficCar::legCount() const {
  const std::size_t n = path_.points.size();
  // A closed path has one more leg, from the last point back to the first.
  return path_.closed ? n : n - 1;
}

float TrafficCar::legLength(std::size_t leg) const {
  return glm::distance(flat(path_.points[leg]),
                       flat(path_.points[(leg + 1) % path_.points.size()]));
}

// Deliberately not clamped: a value below 0 lies before the leg and one above its length past it,
// which is how followPath() sees that a leg is done.
float TrafficCar::alongLeg(std::size_t leg, glm::vec3 here) const {
  const glm::vec2 a = flat(path_.points[leg]);
  const glm::vec2 b = flat(path_.points[(leg + 1) % path_.points.size()]);
  return glm::dot(flat(here) - a, b - a) / legLength(leg);
}

float TrafficCar::distanceToLeg(std::size_t leg, glm::vec3 here) const {
  const glm::vec2 a = flat(path_.points[leg]);
  const glm::vec2 b = flat(path_.points[(leg + 1) % path_.points.size()]);
  const float t = std::clamp(alongLeg(leg, here), 0.0f, legLength(leg)) / legLength(leg);
  return glm::distance(flat(here), a + (b - a) * t);
}

void TrafficCar::followPath(glm::vec3 here) {
  // On to the next leg once past the end of this one, or nearer the next (a corner cut short).
  for (std::size_t guard = 0; guard < legCount(); ++guard) {
    // The last leg of an open path has no next one; the car stays on it until turnAround().
    const bool last = !path_.closed && leg_ + 1 == legCount();
    if (last) break;
    const std::size_t next = (leg_ + 1) % legCount();
    if (alongLeg(leg_, here) < legLength(leg_) &&
        distanceToLeg(leg_, here) <= distanceToLeg(next, here)) {
      break;
    }
    leg_ = next;
  }
  progress_ = path_.start[leg_] + std::clamp(alongLeg(leg_, here), 0.0f, legLength(leg_));
}

glm::vec3 TrafficCar::pointAt(float distance) const {
  // A loop wraps around, so with a total of 15 a distance of 17 means 2; an open path stops at its
  // ends.
  distance = path_.closed ? distance - path_.total * std::floor(distance / path_.total)
                          : std::clamp(distance, 0.0f, path_.total);
  // Finds the first leg starting beyond the distance; the one before it holds the point. With
  // starts 0 and 10, a distance of 12 falls on the second leg, 2 m in.
  const auto after = std::upper_bound(path_.start.begin(), path_.start.end(), distance);
  const auto leg = static_cast<std::size_t>(
      std::max<std::ptrdiff_t>(std::distance(path_.start.begin(), after) - 1, 0));
  const glm::vec3 a = path_.points[leg];
  const glm::vec3 b = path_.points[(leg + 1) % path_.points.size()];
  return a + (b - a) * std::clamp((distance - path_.start[leg]) / legLength(leg), 0.0f, 1.0f);
}

float TrafficCar::gapAhead(glm::vec3 here, glm::vec3 way) {
  auto* physics = world().service<qv::physics::PhysicsSystem>();
  if (physics == nullptr) {
    warnings_.warn(*this, "there is no physics service, so it drives without looking ahead");
    return kNothingAhead;
  }
  // From the tail: a sweep does not find what it already overlaps where it sets off, so one
  // started further forward misses a car nosed into the flank. So whatever is beside the body,
  // ahead of the tail, counts as in the way too.
  const float radius = width * 0.5f + kSensorMargin;
  const float reach = length + lookAhead;
  const glm::vec3 from = here + glm::vec3(0.0f, kSensorHeight, 0.0f) - way * (length * 0.5f);
  qv::physics::QueryFilter filter;
  // Only these two groups are looked for, so bodies outside them do not hold the car up.
  filter.groups = qv::physics::groups::kDynamic | qv::physics::groups::kVehicle;
  filter.ignore = physics->knownBodyOf(node());
  if (!filter.ignore.valid()) filter.ignore = physics->bodyOf(node());
  const auto hit = physics->physicsWorld().sphereSweep(from, from + way * reach, radius, filter);
  if (!hit) return kNothingAhead;
  // The sphere sets off at the tail and touches one radius ahead of its centre, so taking off the
  // length leaves the gap from the nose. With length 4, look-ahead 8 and radius 1.4, a hit at half
  // the reach gives 6 + 1.4 - 4 = 3.4 m. A body beside the car can give a negative gap.
  return hit->fraction * reach + radius - length;
}

// Reversing the points lets the rest of the code run forward along the path in both directions.
// The starts must be measured again because the legs now come in the opposite order.
void TrafficCar::turnAround() {
  std::reverse(path_.points.begin(), path_.points.end());
  measurePath();
  leg_ = 0;
  reversing_ = !reversing_;
  // yaw_ is the way the car travels, not the way its body faces. This half turn and the one
  // onFrame() adds while reversing_ cancel out, so the body keeps its heading and backs along the
  // path.
  yaw_ += kPi;
  speed_ = 0.0f;
}

void TrafficCar::onFrame() {
  const float dt = world().time().deltaTime();
  if (!ready_ || dt <= 0.0f) return;
  glm::vec3 here = node().position();
  followPath(here);
  const float remaining = path_.closed ? kNothingAhead : path_.total - progress_;
  if (remaining <= kArrival) {
    turnAround();
    // leg_ and progress_ must be worked out again for the reversed path before steering uses them.
    followPath(here);
  }

  // Steering for the point a little way on (pure pursuit), never tighter than a car can turn.
  const glm::vec3 target = pointAt(progress_ + kPursuit);
  const glm::vec2 toTarget = flat(target) - flat(here);
  const float distance = glm::length(toTarget);
  float curvature = 0.0f;
  // Closer than this the car goes straight on, which avoids dividing by a tiny distance, as near
  // the end of an open path.
  if (distance > 0.5f) {
    const float off = std::remainder(yawOf(toTarget) - yaw_, 2.0f * kPi);
    // Curvature of the arc that leaves along the current heading and passes through the target. A
    // target 5 m away at a right angle asks for 0.4, which is held to 0.25, a radius of 4 m.
    curvature =
        std::clamp(2.0f * std::sin(off) / distance, -1.0f / kTightestTurn, 1.0f / kTightestTurn);
  }

  float wanted = (reversing_ ? reverseKmh : cruiseKmh) / 3.6f;
  if (std::abs(curvature) > 1e-4f) {
    // Keeps speed squared times curvature within the grip: a curvature of 0.1 allows 5 m/s. The
    // test above keeps a straight course from dividing by zero.
    wanted = std::min(wanted, std::sqrt(kCorneringGrip / std::abs(curvature)));
  }
  // The speed from which steady braking stops at the end of the path: with 3 m left, sqrt(2 * 6 *
  // 3) = 6 m/s.
  if (!path_.closed) wanted = std::min(wanted, std::sqrt(2.0f * kBraking * remaining));
  const float gap = gapAhead(here, travelDirection(yaw_));
  const float room = std::sqrt(2.0f * kBraking * std::max(gap - stopGap, 0.0f));
  // Must be compared before `wanted` is lowered to `room`, or it could never be true.
  held_ = room < wanted;
  wanted = std::min(wanted, room);
  // Inside the stop gap the car halts at once instead of braking gradually.
  if (gap <= stopGap) {
    speed_ = 0.0f;
  } else if (speed_ < wanted) {
    speed_ = std::min(wanted, speed_ + kAcceleration * dt);
  } else {
    speed_ = std::max(wanted, speed_ - kBraking * dt);
  }

  // The heading changes by the distance covered times the curvature, and is turned before the move
  // so that the step follows the new heading.
  yaw_ = std::remainder(yaw_ + speed_ * curvature * dt, 2.0f * kPi);
  here += travelDirection(yaw_) * (speed_ * dt);
  // Takes the height at the progress found before this step.
  here.y = pointAt(progress_).y;
  node().setPosition(here);
  node().setRotation(glm::angleAxis(yaw_ + (reversing_ ? kPi : 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void TrafficCar::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<TrafficCar>("TrafficCar")
      .field("waypoints", &TrafficCar::waypoints)
      .field("points", &TrafficCar::points)
      .field("loop", &TrafficCar::loop)
      .field("cruiseKmh", &TrafficCar::cruiseKmh)
      .field("reverseKmh", &TrafficCar::reverseKmh)
      .field("length", &TrafficCar::length)
      .field("width", &TrafficCar::width)
      .field("lookAhead", &TrafficCar::lookAhead)
      .field("stopGap", &TrafficCar::stopGap);
}

}  // namespace quorvale
