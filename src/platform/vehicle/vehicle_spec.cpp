/*
 * Derives the wheel mounts and resting posture of a car from its tuning values, and checks those
 * values before use. restHeight builds on wheelMounts and staticCompression, so layout and spring
 * figures together decide how high the chassis centre stands. The validation runs in a fixed order
 * and returns at the first failure, so its text names one problem even when there are several. The
 * geometry methods check nothing themselves and give meaningful numbers only for values that pass.
 */
#include "platform/vehicle/vehicle_spec.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace qv::vehicle {
namespace {

constexpr float kGravity = 9.81f;

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Pairs a value with the words that name it in the message, so one loop can test many settings.
struct Named {
  const char* name;
  float value;
};

}  // namespace

std::array<glm::vec3, kWheelCount> VehicleSpec::wheelMounts() const {
  if (wheelPositions) return *wheelPositions;
  const float x = track * 0.5f;
  const float z = wheelbase * 0.5f;
  // The order must match WheelIndex; +X is the left side, so the positive x comes first in each
  // pair. The default track and wheelbase give x = 0.775 and z = 1.3.
  return {glm::vec3(x, wheelHeight, z), glm::vec3(-x, wheelHeight, z),
          glm::vec3(x, wheelHeight, -z), glm::vec3(-x, wheelHeight, -z)};
}

// The car's mass cancels out because the spring force is itself scaled by mass. At the default
// stiffness of 30 the result is 9.81 / (4 * 30), about 0.082 m; very soft springs are capped at
// the suspension travel.
float VehicleSpec::staticCompression() const {
  // Each wheel's spring force is stiffness * compression * mass; four share the weight.
  const float compression = kGravity / (kWheelCount * suspensionStiffness);
  return std::min(compression, suspensionTravel);
}

float VehicleSpec::restHeight() const {
  float mountHeight = 0.0f;
  for (const glm::vec3& m : wheelMounts()) mountHeight += m.y;
  mountHeight /= kWheelCount;
  // A mount below the chassis centre has a negative height, so subtracting it raises the car. With
  // the defaults: 0.35 - 0.082 + 0.35 + 0.1, about 0.718 m.
  return suspensionRestLength - staticCompression() + wheelRadius - mountHeight;
}

std::string validateVehicleSpec(const VehicleSpec& s) {
  const Named positives[] = {
      {"mass", s.mass},
      {"wheel radius", s.wheelRadius},
      {"wheel width", s.wheelWidth},
      {"suspension stiffness", s.suspensionStiffness},
      {"suspension compression", s.suspensionCompression},
      {"suspension damping", s.suspensionDamping},
      {"suspension travel", s.suspensionTravel},
      {"suspension max force", s.suspensionMaxForce},
      {"suspension rest length", s.suspensionRestLength},
      {"friction slip", s.frictionSlip},
      {"engine force", s.engineForce},
      {"brake force", s.brakeForce},
      {"forward top speed", s.topSpeedForwardKmh},
      {"reverse top speed", s.topSpeedReverseKmh},
      {"maximum steering angle", s.maxSteerDeg},
      {"steering narrowing speed", s.steerNarrowingKmh},
      {"steering speed", s.steeringSpeedDeg},
      {"standstill speed", s.standstillKmh},
  };
  for (const Named& n : positives) {
    // The finite test is needed beside the comparison: NaN <= 0 is false, so a NaN would otherwise
    // pass.
    if (!std::isfinite(n.value) || n.value <= 0.0f) {
      return fmt::format("{} is {}, it must be positive", n.name, n.value);
    }
  }
  const Named nonNegatives[] = {
      {"handbrake force", s.handbrakeForce},      {"rolling resistance", s.rollingResistance},
      {"roll influence", s.rollInfluence},        {"steering angle at speed", s.steerAtSpeedDeg},
      {"parked assist speed", s.parkedAssistKmh},
  };
  for (const Named& n : nonNegatives) {
    if (!std::isfinite(n.value) || n.value < 0.0f) {
      return fmt::format("{} is {}, it must not be negative", n.name, n.value);
    }
  }
  if (!finite(s.chassisSize) || s.chassisSize.x <= 0.0f || s.chassisSize.y <= 0.0f ||
      s.chassisSize.z <= 0.0f) {
    return "chassis size must be positive";
  }
  if (!finite(s.centerOfMassOffset)) return "centre of mass offset is not finite";
  if (!std::isfinite(s.handbrakeGrip) || s.handbrakeGrip <= 0.0f || s.handbrakeGrip > 1.0f) {
    return fmt::format("handbrake grip {} must be within (0, 1]", s.handbrakeGrip);
  }
  if (!std::isfinite(s.boost) || s.boost < 1.0f || s.boost > kMaxBoost) {
    return fmt::format("boost {} must be within 1..{}", s.boost, kMaxBoost);
  }
  // Both angles are already known to be finite from the tables above, so plain comparisons are
  // enough. Equal angles pass.
  if (s.maxSteerDeg >= 80.0f || s.steerAtSpeedDeg > s.maxSteerDeg) {
    return "steering angles must stay below 80 degrees and narrow with speed";
  }
  // These three matter only when the mounts are derived, so explicit positions skip the test. The
  // wheel height may be zero or negative; it only has to be finite.
  if (!s.wheelPositions &&
      (!std::isfinite(s.wheelbase) || s.wheelbase <= 0.0f || !std::isfinite(s.track) ||
       s.track <= 0.0f || !std::isfinite(s.wheelHeight))) {
    return "wheelbase and track must be positive";
  }
  for (const glm::vec3& m : s.wheelMounts()) {
    if (!finite(m)) return "a wheel position is not finite";
  }
  return {};
}

}  // namespace qv::vehicle
