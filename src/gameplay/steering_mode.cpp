#include "gameplay/steering_mode.h"

namespace quorvale {

std::optional<SteeringMode> levelSetupSteeringMode(std::int32_t controls) {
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

std::optional<SteeringMode> drivingPadSteeringMode(std::int32_t controls) {
  // The pad tests 3 first, then 1, then 2; with distinct values the order shows in nothing.
  switch (controls) {
    case 3:
      return SteeringMode::buttons;
    case 1:
      return SteeringMode::tilt;
    case 2:
      return SteeringMode::wheel;
    default:
      return std::nullopt;
  }
}

std::optional<std::int32_t> drivingPadControlsFor(std::int32_t buttonIndex) {
  if (buttonIndex < 0 || buttonIndex > 2) return std::nullopt;
  return buttonIndex + 1;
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
