/*
 * Eases one stored tilt value toward a target taken from keys or stick, then turns it into a
 * gravity vector of length 1. step() is the only thing that changes the tilt.
 */
#include "platform/input/tilt_simulator.h"

#include <algorithm>
#include <cmath>

namespace qv::input {

TiltSimulator::TiltSimulator(TiltSettings settings) : settings_(settings) {
  settings_.maxTilt =
      std::isfinite(settings_.maxTilt) ? std::clamp(settings_.maxTilt, 0.0f, 1.0f) : 1.0f;
  if (!std::isfinite(settings_.smoothingSeconds) || settings_.smoothingSeconds < 0.0f) {
    settings_.smoothingSeconds = 0.0f;
  }
}

float TiltSimulator::targetFor(const InputState& state) const {
  const bool left = state.keyHeld(Key::Q);
  const bool right = state.keyHeld(Key::E);
  float direction = 0.0f;
  // Q and E together cancel to 0, and the stick stays ignored while either is held.
  if (left || right) {
    direction = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  } else {
    direction = state.gamepad.axis(GamepadAxis::RightX);
  }
  return direction * settings_.maxTilt;
}

glm::vec3 TiltSimulator::step(const InputState& state, float dtSeconds) {
  const float target = targetFor(state);
  if (!std::isfinite(dtSeconds) || dtSeconds <= 0.0f) return reading();
  if (settings_.smoothingSeconds <= 0.0f) {
    tilt_ = target;
  } else {
    // The exponential makes the easing independent of frame rate: two 0.05 s steps move as far as
    // one of 0.1 s, about 63% of the way at the default smoothing.
    tilt_ += (target - tilt_) * (1.0f - std::exp(-dtSeconds / settings_.smoothingSeconds));
    // Settle exactly once the difference is too small to see, so a released key reads flat.
    if (std::abs(target - tilt_) < 1e-4f) tilt_ = target;
  }
  return reading();
}

glm::vec3 TiltSimulator::accelerationForTilt(float x) {
  const float clamped = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
  return {clamped, 0.0f, -std::sqrt(1.0f - clamped * clamped)};
}

}  // namespace qv::input
