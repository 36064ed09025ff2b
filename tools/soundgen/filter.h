#pragma once
// Filters: a biquad in the usual cookbook forms, for tone shaping and the formants of the voices.

#include "soundgen/signal.h"

namespace qv::soundgen {

class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.7071);
  static Biquad highpass(double hz, double q = 0.7071);
  // Peak gain 1 at `hz`; `q` sets the width.
  static Biquad bandpass(double hz, double q);

  // Takes the coefficients of `shape` and keeps this filter's state: for formants that move.
  void retune(const Biquad& shape);

  float process(float in);
  // Filters in place.
  void run(Signal& signal);
  // Filters a loop as if it had always been playing: the state after one pass seeds the second,
  // so the last sample leads into the first without a seam.
  void runLooped(Signal& signal);

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace qv::soundgen
