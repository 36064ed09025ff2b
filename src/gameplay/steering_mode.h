#pragma once
// The stored steering mode ("Controls") and what it means.
//
// One numbering everywhere, the settings dialog's: 1 on-screen buttons, 2 tilt, 3 steering
// wheel. The level setup, the driving pad and the in-level settings panel all read and write
// it; 0 (never chosen) and any other value select no mode.

#include <cstdint>
#include <optional>

namespace quorvale {

enum class SteeringMode { buttons, tilt, wheel };

// What a stored value means.
std::optional<SteeringMode> steeringModeFor(std::int32_t controls);

// The value stored for a mode.
std::int32_t controlsFor(SteeringMode mode);

// The mode of the pad's mode buttons, ChangeController(0 | 1 | 2): buttons, tilt, wheel, in
// the settings dialog's order (so index i stores i + 1); nullopt for any other index.
std::optional<SteeringMode> padButtonSteeringMode(std::int32_t buttonIndex);

// The two steering flags of the vehicle package for a mode.
struct SteeringFlags {
  bool byTilt = false;
  bool byWheel = false;
  friend bool operator==(const SteeringFlags&, const SteeringFlags&) = default;
};
SteeringFlags steeringFlagsFor(SteeringMode mode);

}  // namespace quorvale
