#pragma once
// The stored steering mode ("Controls") and its two readings.
//
// The settings dialog and the level setup number the modes 1 on-screen buttons, 2 tilt,
// 3 steering wheel. The driving pad has always read the same key its own way: 1 tilt,
// 2 steering wheel, 3 buttons, and its mode buttons store values in that numbering. Both
// readings are kept as they are: saved games hold values written by either side. 0 (never
// chosen) and any other value select no mode.

#include <cstdint>
#include <optional>

namespace quorvale {

enum class SteeringMode { buttons, tilt, wheel };

// What the level setup (and the settings dialog) mean by a stored value.
std::optional<SteeringMode> levelSetupSteeringMode(std::int32_t controls);

// What the driving pad means by a stored value.
std::optional<SteeringMode> drivingPadSteeringMode(std::int32_t controls);

// The value the pad's mode buttons store for their index (0, 1, 2 store 1, 2, 3); nullopt for
// any other index.
std::optional<std::int32_t> drivingPadControlsFor(std::int32_t buttonIndex);

// The two steering flags of the vehicle package for a mode.
struct SteeringFlags {
  bool byTilt = false;
  bool byWheel = false;
  friend bool operator==(const SteeringFlags&, const SteeringFlags&) = default;
};
SteeringFlags steeringFlagsFor(SteeringMode mode);

}  // namespace quorvale
