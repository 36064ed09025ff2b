#pragma once
// Everything that makes one car drive the way it does. The defaults are the standard
// 1200 kg hatchback, tuned for parking: quick steering, modest top speed, firm brakes.
//
// Car frame: +Z forward, +Y up, +X to the driver's left (right-handed). The chassis frame
// has its origin at the centre of the chassis box.

#include <array>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

namespace qv::vehicle {

enum class DriveWheels { front, rear, all };

inline constexpr int kWheelCount = 4;
// Wheel order everywhere: front left, front right, rear left, rear right.
enum WheelIndex { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3 };
inline constexpr float kMaxBoost = 2.5f;

struct VehicleSpec {
  float mass = 1200.0f;  // kg
  glm::vec3 chassisSize{1.8f, 0.9f, 4.2f};
  glm::vec3 centerOfMassOffset{0.0f, -0.2f, 0.0f};  // from the chassis box centre

  // Suspension mount points in the chassis frame; derived from the three values below when
  // absent (centred along Z).
  std::optional<std::array<glm::vec3, kWheelCount>> wheelPositions;
  float wheelbase = 2.6f;
  float track = 1.55f;
  float wheelHeight = -0.1f;  // mount height relative to the chassis centre
  float wheelRadius = 0.35f;
  float wheelWidth = 0.25f;  // visual only

  // Suspension in Bullet's raycast-car units: stiffness and damping get multiplied by mass.
  float suspensionStiffness = 30.0f;
  float suspensionCompression = 2.3f;
  float suspensionDamping = 3.3f;
  float suspensionTravel = 0.25f;       // m, each way from rest
  float suspensionMaxForce = 20000.0f;  // N per wheel
  float suspensionRestLength = 0.35f;
  float rollInfluence = 0.1f;
  float frictionSlip = 3.0f;  // tyre grip

  float engineForce = 5000.0f;        // N, shared by the driven wheels
  float brakeForce = 9000.0f;         // N, shared by all four wheels
  float handbrakeForce = 7000.0f;     // N, shared by the rear wheels
  float handbrakeGrip = 0.45f;        // rear grip factor with the handbrake fully pulled
  float rollingResistance = 1200.0f;  // N while coasting
  float topSpeedForwardKmh = 40.0f;
  float topSpeedReverseKmh = 15.0f;
  // This car's own boost (1..kMaxBoost), multiplied with the driver's; the product is capped
  // at kMaxBoost. Scales engine force and forward top speed.
  float boost = 1.0f;

  float maxSteerDeg = 35.0f;      // at standstill
  float steerAtSpeedDeg = 12.0f;  // reached at steerNarrowingKmh and above
  float steerNarrowingKmh = 50.0f;
  float steeringSpeedDeg = 150.0f;  // how fast the wheels turn toward the target, deg/s

  DriveWheels drive = DriveWheels::front;
  float standstillKmh = 1.0f;  // below this the pedals swap between braking and driving
  // Holds a car with no pedal input and all wheels down still, also on slopes (Bullet's
  // raycast car creeps sideways on its own).
  bool parkedAssist = true;
  float parkedAssistKmh = 1.5f;

  // Mount points, from wheelPositions or the derived layout.
  [[nodiscard]] std::array<glm::vec3, kWheelCount> wheelMounts() const;
  // Height of the chassis centre above flat ground when the car stands at rest.
  [[nodiscard]] float restHeight() const;
  // Suspension compression under the car's own weight on flat ground.
  [[nodiscard]] float staticCompression() const;
};

// Empty when the car can be driven; otherwise one sentence naming the first problem.
std::string validateVehicleSpec(const VehicleSpec& spec);

}  // namespace qv::vehicle
