/*
 * Converts between the stored steering number, the mode it selects, the pad's button index and the
 * vehicle's steering flags, without keeping any state. The two number conversions must stay
 * inverse to each other.
 */
#include "gameplay/steering_mode.h"

namespace quorvale {

std::optional<SteeringMode> steeringModeFor(std::int32_t controls) {
  switch (controls) {
    case 1:
      return SteeringMode::buttons;
    case 2:
      return SteeringMode::tilt;
    case 3:
      return SteeringMode::wheel;
    default:
      return std::nullopt;
  }
}

std::int32_t controlsFor(SteeringMode mode) {
  switch (mode) {
    case SteeringMode::tilt:
      return 2;
    case SteeringMode::wheel:
      return 3;
    case SteeringMode::buttons:
      break;
  }
  // Buttons share this return with any value outside the enum.
  return 1;
}

std::optional<SteeringMode> padButtonSteeringMode(std::int32_t buttonIndex) {
  // Checking the range before adding 1 also rules out integer overflow.
  if (buttonIndex < 0 || buttonIndex > 2) return std::nullopt;
  return steeringModeFor(buttonIndex + 1);
}

SteeringFlags steeringFlagsFor(SteeringMode mode) {
  switch (mode) {
    case SteeringMode::tilt:
      return {.byTilt = true, .byWheel = false};
    case SteeringMode::wheel:
      return {.byTilt = false, .byWheel = true};
    case SteeringMode::buttons:
      break;
  }
  return {};
}

}  // namespace quorvale
