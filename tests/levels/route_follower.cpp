/*
 * Splits a list of waypoints into legs of one driving direction each, then turns each car state
 * passed to drive into pedals and steering. The rear axle's place on the leg picks the segment,
 * its speed and the aim point, while the chassis centre's place gives the distance left. leg_ and
 * segment_ carry the progress between calls and do not go back within a leg, so states must come
 * in the order the car lives them. A leg ends when the car is both near its end and almost still,
 * which makes it stop before changing direction.
 */
#include "route_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace qv::levels {
namespace {

constexpr float kComfortDecel = 2.0f;  // m/s², how gently the speed profile asks to slow
constexpr float kCreepKmh = 2.5f;      // the last metres before a stop
constexpr float kArrivedMetres = 0.3f;
constexpr float kStoppedKmh = 0.8f;

// The vector's y is the world's z: forward (0, 1) gives (1, 0), so +x is left of a car facing +z.
glm::vec2 leftOf(glm::vec2 forward) {
  return {forward.y, -forward.x};
}

float segmentLength(const std::vector<glm::vec2>& p, std::size_t i) {
  return glm::length(p[i + 1] - p[i]);
}

}  // namespace

// A waypoint's speed belongs to the segment that ends at it, so each leg has one speed fewer than
// points.
RouteFollower::RouteFollower(glm::vec2 start, std::vector<levelgen::Waypoint> route,
                             CarGeometry car)
    : car_(car) {
  glm::vec2 from = start;
  for (const levelgen::Waypoint& w : route) {
    if (legs_.empty() || legs_.back().reverse != w.reverse) {
      Leg leg;
      leg.reverse = w.reverse;
      leg.points.push_back(from);
      legs_.push_back(std::move(leg));
    }
    // A zero-length segment would divide by zero in locate and pointAhead.
    if (glm::length(w.at - legs_.back().points.back()) < 0.01f) continue;
    legs_.back().points.push_back(w.at);
    legs_.back().kmh.push_back(w.kmh);
    from = w.at;
  }
  // A leg with only its start point has no segment, and locate's size minus 2 needs at least two
  // points.
  std::erase_if(legs_, [](const Leg& l) { return l.points.size() < 2; });
  finished_ = legs_.empty();
}

RouteFollower::Progress RouteFollower::locate(const Leg& leg, glm::vec2 reference) {
  Progress best;
  float bestDistance = std::numeric_limits<float>::max();
  float before = 0.0f;
  for (std::size_t i = 0; i < segment_; ++i) before += segmentLength(leg.points, i);
  float along = before;
  const std::size_t last = leg.points.size() - 2;
  // Only a few segments ahead: a route may pass close to itself.
  for (std::size_t i = segment_; i <= std::min(last, segment_ + 2); ++i) {
    const glm::vec2 a = leg.points[i];
    const glm::vec2 ab = leg.points[i + 1] - a;
    const float len = glm::length(ab);
    // Clamped to the segment, so a car past the leg's end has 0 m remaining rather than a negative
    // distance.
    const float t = std::clamp(glm::dot(reference - a, ab) / (len * len), 0.0f, 1.0f);
    const glm::vec2 p = a + ab * t;
    const float d = glm::length(reference - p);
    // The small margin keeps the earlier segment when two are equally near, as at a shared corner.
    if (d < bestDistance - 1e-4f) {
      bestDistance = d;
      best.segment = i;
      best.along = along + t * len;
      best.projection = p;
    }
    along += len;
  }
  float total = along;
  for (std::size_t i = std::min(last, segment_ + 2) + 1; i <= last; ++i) {
    total += segmentLength(leg.points, i);
  }
  best.remaining = total - best.along;
  return best;
}

glm::vec2 RouteFollower::pointAhead(const Leg& leg, float along) const {
  float walked = 0.0f;
  for (std::size_t i = 0; i + 1 < leg.points.size(); ++i) {
    const float len = segmentLength(leg.points, i);
    // The last segment runs on in a straight line beyond its end, so the aim point keeps its
    // distance ahead while the car closes in on the stop.
    if (walked + len >= along || i + 2 == leg.points.size()) {
      const glm::vec2 dir = (leg.points[i + 1] - leg.points[i]) / len;
      return leg.points[i] + dir * (along - walked);
    }
    walked += len;
  }
  return leg.points.back();
}

float RouteFollower::steerToward(const CarState& car, glm::vec2 reference, glm::vec2 target,
                                 bool reverse) const {
  const glm::vec2 d = target - reference;
  const float distance = glm::length(d);
  if (distance < 0.05f) return 0.0f;
  float lx = glm::dot(d, leftOf(car.forward));
  float lz = glm::dot(d, car.forward);
  // Backing up is driving a car that faces backward and whose steering works the other way.
  if (reverse) {
    lx = -lx;
    lz = -lz;
  }
  const float alpha = std::atan2(lx, lz);
  // With a 2.6 m wheelbase and a target 2.5 m away, 0.5 m to the left, this is atan(0.416), about
  // 22.6 degrees; at rest that is 0.65 of the 35 degree limit.
  const float wheels = std::atan(2.0f * car_.wheelbase * std::sin(alpha) / distance);
  const float t = std::clamp(std::abs(car.speedKmh) / car_.steerNarrowingKmh, 0.0f, 1.0f);
  const float limit =
      glm::radians(car_.maxSteerDeg + (car_.steerAtSpeedDeg - car_.maxSteerDeg) * t);
  const float steer = wheels / limit;
  return std::clamp(reverse ? steer : -steer, -1.0f, 1.0f);
}

DriverCommand RouteFollower::drive(const CarState& car) {
  DriverCommand out;
  if (finished_) {
    if (car.speedKmh > 0.3f) out.brake = 1.0f;
    if (car.speedKmh < -0.3f) out.gas = 1.0f;
    return out;
  }
  const Leg& leg = legs_[leg_];
  const float sign = leg.reverse ? -1.0f : 1.0f;
  const glm::vec2 rear = car.position - car.forward * (car_.wheelbase * 0.5f);
  const Progress atRear = locate(leg, rear);
  // Stored before the second locate, which starts its search from segment_.
  segment_ = atRear.segment;
  const Progress atCentre = locate(leg, car.position);
  const float toGo = atCentre.remaining;
  const float speed = car.speedKmh * sign;  // along the leg's direction

  if (toGo <= kArrivedMetres && std::abs(car.speedKmh) < kStoppedKmh) {
    ++leg_;
    segment_ = 0;
    finished_ = leg_ >= legs_.size();
    // Each such call moves on one leg, so the recursion ends at the latest when finished_ is set.
    return drive(car);
  }

  // The slowest of what this segment allows and what every later one needs us to slow for.
  float target = leg.kmh[atRear.segment];
  float distance = 0.0f;
  for (std::size_t i = atRear.segment + 1; i < leg.kmh.size(); ++i) {
    distance = atCentre.remaining;
    float rest = 0.0f;
    for (std::size_t j = i; j < leg.kmh.size(); ++j) rest += segmentLength(leg.points, j);
    const float toSegment = std::max(distance - rest, 0.0f);
    const float v = leg.kmh[i] / 3.6f;
    // From v² + 2ad: a 10 km/h segment starting 5 m ahead allows about 19 km/h now.
    target = std::min(target, std::sqrt(v * v + 2.0f * kComfortDecel * toSegment) * 3.6f);
  }
  const float stopping = std::sqrt(2.0f * kComfortDecel * std::max(toGo - 0.1f, 0.0f)) * 3.6f;
  target = std::min(target, std::max(stopping, kCreepKmh));
  if (toGo <= kArrivedMetres) target = 0.0f;

  // Pedals: the one that pushes along the leg, and the one that holds back.
  float push = 0.0f;
  float hold = 0.0f;
  if (target <= 0.0f) {
    if (speed > 0.3f) hold = std::clamp(speed * 0.2f, 0.4f, 1.0f);
  } else {
    const float error = target - speed;
    if (error > 0.0f) push = std::clamp(error * 0.3f, 0.25f, 1.0f);
    // Up to 2 km/h too fast, neither pedal is pressed and the car coasts.
    if (error < -2.0f) hold = std::clamp(-error * 0.12f, 0.2f, 1.0f);
  }
  if (speed < -0.3f && target > 0.0f) {  // rolling the wrong way: the pushing pedal brakes it
    push = 1.0f;
    hold = 0.0f;
  }
  // Going backward the pedals swap roles: the brake drives and the gas holds back.
  out.gas = leg.reverse ? hold : push;
  out.brake = leg.reverse ? push : hold;

  // Forward, the aim moves out by 0.3 s of travel: at 20 km/h it is about 4.2 m ahead.
  const float lookahead = 2.5f + (leg.reverse ? 0.0f : 0.3f * std::abs(car.speedKmh) / 3.6f);
  const glm::vec2 aim = pointAhead(leg, atRear.along + lookahead);
  out.steer = steerToward(car, rear, aim, leg.reverse);
  return out;
}

}  // namespace qv::levels
