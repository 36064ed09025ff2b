#pragma once
// Phase-accumulating oscillators. Saw and square are band-limited (polyBLEP) so high notes do not
// alias into whistles; the frequency may change every sample for glides and vibrato.

#include "soundgen/signal.h"

namespace qv::soundgen {

enum class Wave { sine, triangle, saw, square };

class Oscillator {
 public:
  // `phase` is in cycles, [0, 1).
  Oscillator(Wave wave, double hz, double phase = 0.0) : wave_(wave), hz_(hz), phase_(phase) {}

  void setFrequency(double hz) { hz_ = hz; }
  [[nodiscard]] double phase() const { return phase_; }
  // The current sample, then one step forward.
  float next();

 private:
  Wave wave_;
  double hz_;
  double phase_;
};

// A steady tone of `seconds`.
[[nodiscard]] Signal tone(Wave wave, double hz, double seconds, double phase = 0.0);
// A tone whose frequency moves exponentially from `fromHz` to `toHz`.
[[nodiscard]] Signal glide(Wave wave, double fromHz, double toHz, double seconds);

}  // namespace qv::soundgen
