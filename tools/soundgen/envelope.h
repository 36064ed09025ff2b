#pragma once
// Amplitude envelopes. Every envelope starts and ends at exactly zero, so a note laid into a mix
// never adds a click.

#include "soundgen/signal.h"

namespace qv::soundgen {

struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  float sustain = 0.7f;
  double release = 0.1;
};

// Rises linearly to 1 over `attack`, eases to `sustain`, holds until `holdSeconds` from the start
// and then releases to zero; the result lasts holdSeconds + release.
[[nodiscard]] Signal adsr(const Adsr& shape, double holdSeconds);

// A struck sound: a short linear rise to 1, then an exponential fall with the given half-life,
// bent to reach zero exactly at `seconds`.
[[nodiscard]] Signal percussive(double attack, double halfLife, double seconds);

}  // namespace qv::soundgen
