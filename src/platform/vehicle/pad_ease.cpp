/*
 * Ramps a control value linearly toward its target, with separate times for press and release.
 */
#include "platform/vehicle/pad_ease.h"

#include <cmath>

#include "platform/vehicle/drive_logic.h"

namespace qv::vehicle {

float easeToward(float current, float target, float dt, const PadEasing& easing) {
  if (!std::isfinite(target)) target = 0.0f;
  if (!std::isfinite(current)) return target;
  if (!std::isfinite(dt) || dt <= 0.0f) return current;
  // Magnitudes are compared so that steering left counts alike: 0 to -1 rises, -1 to 0 falls.
  const bool outward = std::abs(target) > std::abs(current);
  const float seconds = outward ? easing.riseSeconds : easing.fallSeconds;
  if (!std::isfinite(seconds) || seconds <= 0.0f) return target;
  // With 0.15 seconds and a dt of 0.03 the step is 0.2, so a full press takes five frames.
  return approach(current, target, dt / seconds);
}

}  // namespace qv::vehicle
