/*
 * Holds the calculations behind the parking sensors. The direction of travel picks the bumper that
 * obstacleGap() casts its rays from, and the resulting gap goes to BeepTimer::step(), which asks
 * beepInterval() how long to wait between beeps. Only the timer keeps state from one call to the
 * next.
 */
#include "gameplay/sensor_probe.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/world.h"

namespace quorvale {
namespace {

constexpr float kMovingKmh = 0.5f;
constexpr float kStartInside = 0.05f;  // rays start just inside the bumper: a touch is a hit
constexpr float kUpFacing = 0.7f;      // normal.y above this: ground or ramp, not an obstacle
constexpr std::array kAcross{-0.45f, -0.22f, 0.0f, 0.22f, 0.45f};  // of the width
constexpr std::array kHeights{-0.4f, 0.05f};  // of the height, from the box centre

}  // namespace

Travel travelDirection(float signedSpeedKmh, float gas, float brake) {
  if (signedSpeedKmh >= kMovingKmh) return Travel::forward;
  if (signedSpeedKmh <= -kMovingKmh) return Travel::backward;
  const bool gasOn = gas > 0.0f;
  const bool brakeOn = brake > 0.0f;
  // Equal means both pedals or neither, which gives no direction.
  if (gasOn == brakeOn) return Travel::none;
  return gasOn ? Travel::forward : Travel::backward;
}

std::optional<float> beepInterval(float metres, const SensorRules& rules) {
  // The far limit is exclusive: with the default rules a gap of exactly 2 m is silent, while one
  // of exactly 0.3 m already beeps instead of sounding the steady tone.
  if (!std::isfinite(metres) || metres >= rules.range) return std::nullopt;
  if (metres < rules.continuousBelow) return 0.0f;
  // By default a gap of 1.15 m gives t = 0.85 / 1.7 = 0.5, so a beep every 0.6 s.
  const float t = (metres - rules.continuousBelow) / (rules.range - rules.continuousBelow);
  return rules.nearInterval + t * (rules.farInterval - rules.nearInterval);
}

std::optional<float> obstacleGap(const qv::physics::World& world, const CarBox& car, Travel travel,
                                 float range) {
  if (travel == Travel::none || !(range > 0.0f)) return std::nullopt;
  const float side = travel == Travel::forward ? 1.0f : -1.0f;
  const float bumper = car.size.z * 0.5f - kStartInside;
  // Lengthened by the same 5 cm the start is moved inward, so the rays still end at `range` from
  // the bumper.
  const float reach = range + kStartInside;
  const glm::vec3 out = car.chassis.transformVector({0.0f, 0.0f, side});
  qv::physics::QueryFilter filter;
  filter.ignore = car.body;
  std::optional<float> nearest;
  for (const float across : kAcross) {
    for (const float height : kHeights) {
      const glm::vec3 from =
          car.chassis.transformPoint({across * car.size.x, height * car.size.y, side * bumper});
      const auto hit = world.raycast(from, from + out * reach, filter);
      if (!hit || hit->normal.y > kUpFacing) continue;
      // Takes the 5 cm off again; a hit within that stretch would come out negative and counts as
      // touching, 0.
      const float gap = std::max(hit->fraction * reach - kStartInside, 0.0f);
      if (gap < range && (!nearest || gap < *nearest)) nearest = gap;
    }
  }
  return nearest;
}

BeepTimer::Sound BeepTimer::step(std::optional<float> gap, float seconds,
                                 const SensorRules& rules) {
  const std::optional<float> interval = gap ? beepInterval(*gap, rules) : std::nullopt;
  if (!interval) {
    sinceBeep_.reset();
    return {};
  }
  if (*interval <= 0.0f) {
    sinceBeep_ = 0.0f;  // the tone has just sounded: the next beep waits its interval
    return {false, true};
  }
  if (!sinceBeep_) {
    sinceBeep_ = 0.0f;
    return {true, false};
  }
  *sinceBeep_ += seconds;
  // The interval is worked out anew on each call, so closing in shortens a wait already running:
  // after 0.5 s of waiting, a gap whose interval is 0.4 s beeps at once.
  if (*sinceBeep_ < *interval) return {};
  sinceBeep_ = 0.0f;
  return {true, false};
}

}  // namespace quorvale
