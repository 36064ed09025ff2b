#pragma once
// How pad controls and keys ramp: a press grows linearly to its target over `riseSeconds`
// for the whole range and lets go over `fallSeconds`, so a tap of a key is a nudge and a
// held key a full press. Zero seconds jumps at once.

namespace qv::vehicle {

struct PadEasing {
  float riseSeconds = 0.15f;  // from 0 to full
  float fallSeconds = 0.1f;   // from full to 0
};

// Moves `current` toward `target` by dt of time: at the rise rate while moving away from 0,
// at the fall rate while moving toward it. Non-finite input gives the target (or 0).
float easeToward(float current, float target, float dt, const PadEasing& easing);

}  // namespace qv::vehicle
