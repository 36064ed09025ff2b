#pragma once
// The parking car's pedal and steering rules, as pure functions of input and speed.
//
// Two pedals, no gear lever: the brake pedal brakes while the car rolls forward and drives it
// backward once it stands; the gas pedal likewise brakes while the car rolls backward.

#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/vehicle_spec.h"

namespace qv::vehicle {

enum class Gear { forward, reverse };

struct DriveCommand {
  Gear gear = Gear::forward;  // direction of the engine; kept while coasting
  float throttle = 0.0f;      // 0..1 of the engine force, in the gear's direction
  float brake = 0.0f;         // 0..1 of the brake force, from the pedals
};

// `speedKmh` is signed along the car's forward axis.
DriveCommand resolvePedals(const DriveInput& input, float speedKmh, Gear gear, float standstillKmh);

// Fraction of the engine force left near the speed cap (1 well below, 0 at and above).
float engineTaper(float speedAlongGearKmh, float capKmh);
// Brake fraction that holds a driven car at its cap downhill (0 up to the cap).
float overspeedBrake(float speedAlongGearKmh, float capKmh);

// Largest steering angle (degrees) allowed at this speed.
float steeringLimitDeg(const VehicleSpec& spec, float speedKmh);
// Moves `current` toward `target` by at most `maxStep`.
float approach(float current, float target, float maxStep);

}  // namespace qv::vehicle
