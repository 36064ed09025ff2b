#pragma once
// What the driver (the touch pad or the computer) asks of a car.

namespace qv::vehicle {

struct DriveInput {
  float gas = 0.0f;        // 0..1
  float brake = 0.0f;      // 0..1; reverses once the car stands
  float steer = 0.0f;      // -1 (full left) .. 1 (full right)
  float handbrake = 0.0f;  // 0..1
  float boost = 1.0f;      // 1..kMaxBoost: engine force and forward top speed multiplier
};

// Clamps every field to its range; anything non-finite becomes the neutral value.
DriveInput clampInput(const DriveInput& input);

}  // namespace qv::vehicle
