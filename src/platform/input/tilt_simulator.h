#pragma once
// Stands in for a phone's accelerometer on desktops. The tilt target comes from the keys
// Q (tilt left) and E (tilt right); while neither is held the gamepad's right stick x tilts
// instead. The reading eases toward the target so steering by tilt feels like turning a device.

#include "platform/input/input_state.h"

namespace qv::input {

struct TiltSettings {
  float maxTilt = 1.0f;           // |acceleration.x| at full tilt
  float smoothingSeconds = 0.1f;  // time constant of the easing
};

class TiltSimulator {
 public:
  explicit TiltSimulator(TiltSettings settings = {});

  // Target acceleration x for these keys and gamepad, in -maxTilt..maxTilt.
  [[nodiscard]] float targetFor(const InputState& state) const;
  // Moves the reading toward the target of `state` over `dtSeconds` and returns it.
  glm::vec3 step(const InputState& state, float dtSeconds);
  [[nodiscard]] glm::vec3 reading() const { return accelerationForTilt(tilt_); }

  // A device turned about its long axis: x as given, gravity's remainder on z.
  [[nodiscard]] static glm::vec3 accelerationForTilt(float x);

 private:
  TiltSettings settings_;
  float tilt_ = 0.0f;
};

}  // namespace qv::input
