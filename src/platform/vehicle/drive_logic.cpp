/*
 * Turns pedals and speed into gear, throttle and brake, and works out the limits that depend on
 * speed. Nothing is remembered here: the caller passes in the current gear and finds the one to
 * keep in the returned command.
 */
#include "platform/vehicle/drive_logic.h"

#include <algorithm>
#include <cmath>

namespace qv::vehicle {
namespace {

// The finite check comes first because std::clamp would let NaN through.
float clampOr(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Speeds within this band below the cap fade the engine out instead of cutting it.
float taperBand(float capKmh) {
  // The floor of 1 km/h keeps the divisions below defined for a cap of zero. A cap of 60 gives a
  // band of 6.
  return std::max(1.0f, 0.1f * capKmh);
}

}  // namespace

DriveInput clampInput(const DriveInput& in) {
  DriveInput out;
  out.gas = clampOr(in.gas, 0.0f, 1.0f, 0.0f);
  out.brake = clampOr(in.brake, 0.0f, 1.0f, 0.0f);
  out.steer = clampOr(in.steer, -1.0f, 1.0f, 0.0f);
  out.handbrake = clampOr(in.handbrake, 0.0f, 1.0f, 0.0f);
  out.boost = clampOr(in.boost, 1.0f, kMaxBoost, 1.0f);
  return out;
}

DriveCommand resolvePedals(const DriveInput& input, float speedKmh, Gear gear,
                           float standstillKmh) {
  DriveCommand cmd;
  cmd.gear = gear;
  const DriveInput in = clampInput(input);
  if (in.gas > 0.0f && in.brake > 0.0f) {
    // Both pedals: stop and stay, whatever the direction.
    cmd.brake = std::max(in.gas, in.brake);
    return cmd;
  }
  if (in.gas > 0.0f) {
    // With a standstill of 1 km/h, gas 0.4 brakes by 0.4 at -5 km/h, but at -0.5 selects forward
    // with throttle 0.4.
    if (speedKmh < -standstillKmh) {
      cmd.brake = in.gas;
    } else {
      cmd.gear = Gear::forward;
      cmd.throttle = in.gas;
    }
  } else if (in.brake > 0.0f) {
    if (speedKmh > standstillKmh) {
      cmd.brake = in.brake;
    } else {
      cmd.gear = Gear::reverse;
      cmd.throttle = in.brake;
    }
  }
  return cmd;
}

float engineTaper(float speedAlongGearKmh, float capKmh) {
  // With a cap of 60: 1 up to 54 km/h, 0.5 at 57, 0 from 60.
  return std::clamp((capKmh - speedAlongGearKmh) / taperBand(capKmh), 0.0f, 1.0f);
}

float overspeedBrake(float speedAlongGearKmh, float capKmh) {
  // Mirrors the taper above the cap, at half strength: with a cap of 60, 63 km/h brakes by 0.25
  // and 66 or more by 0.5.
  return std::clamp((speedAlongGearKmh - capKmh) / taperBand(capKmh), 0.0f, 1.0f) * 0.5f;
}

float steeringLimitDeg(const VehicleSpec& spec, float speedKmh) {
  // Narrows linearly from maxSteerDeg at rest to steerAtSpeedDeg at steerNarrowingKmh and beyond,
  // equally in reverse.
  const float t = std::clamp(std::abs(speedKmh) / spec.steerNarrowingKmh, 0.0f, 1.0f);
  return spec.maxSteerDeg + (spec.steerAtSpeedDeg - spec.maxSteerDeg) * t;
}

float approach(float current, float target, float maxStep) {
  // The min and max stop the step at the target, so it is never overshot; maxStep must not be
  // negative.
  if (current < target) return std::min(current + maxStep, target);
  return std::max(current - maxStep, target);
}

}  // namespace qv::vehicle
