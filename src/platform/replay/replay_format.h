#pragma once
// A recorded run: what the player's car received at every physics tick, and which level,
// vehicle and handling it was driven with. Inputs are stored quantised (gas, brake and
// handbrake in 255 steps, steering in 127 steps each way, boost in 255 steps over its range)
// and the live car is fed the quantised values too, so a replay applies exactly the numbers
// the live run applied.
//
// File layout (little-endian): "QVRP", format version (u16), the run's figures, the tick
// count, then each input channel as run-length encoded changes (byte, varint length), and an
// FNV-1a checksum of everything before it. A few hundred bytes to a few KB a minute.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/vehicle_spec.h"

namespace qv::replay {

inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr float kTickSeconds = 0.02f;

struct RunInfo {
  std::string scene;  // the scene the run was driven in ("Mission2")
  int mission = 0;
  int level = 0;
  int vehicle = 0;
  std::uint32_t handling = 0;  // handlingFingerprint of the car driven
  bool completed = false;
  int stars = -1;               // -1: the run was judged without stars
  float seconds = 0.0f;         // game seconds from the first tick to the outcome
  glm::vec3 endPosition{0.0f};  // the car's ground spot after the last tick
};

struct Recording {
  RunInfo info;
  std::vector<vehicle::DriveInput> ticks;
};

// The input as the file stores it; quantised(quantised(x)) == quantised(x).
vehicle::DriveInput quantised(const vehicle::DriveInput& input);

// Changes whenever anything that shapes the car's drive changes.
std::uint32_t handlingFingerprint(const vehicle::VehicleSpec& spec);

std::string encode(const Recording& recording);

enum class DecodeStatus { ok, otherVersion, damaged };

struct Decoded {
  DecodeStatus status = DecodeStatus::damaged;
  std::optional<Recording> recording;
  std::string message;  // why it was not read
};

Decoded decode(std::string_view bytes);

}  // namespace qv::replay
