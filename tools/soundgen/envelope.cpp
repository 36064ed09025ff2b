/*
 * Computes loudness curves sample by sample, to be multiplied onto a tone. Both builders allocate
 * one sample beyond the requested length and force that last one to zero, so rounding in the
 * formulas can't leave a step at the end.
 */
#include "soundgen/envelope.h"

#include <algorithm>
#include <cmath>

namespace qv::soundgen {
namespace {

// 1 at the start, 0 at the end, exponential in between.
double expFall(double t, double total, double halfLife) {
  if (total <= 0.0) return 0.0;
  const double raw = std::exp2(-t / halfLife);
  const double floor = std::exp2(-total / halfLife);
  // Subtracting the floor makes the curve hit zero at total. With total at two half-lives the
  // floor is 0.25, so after one half-life the result is (0.5 - 0.25) / 0.75, a third.
  return (raw - floor) / (1.0 - floor);
}

}  // namespace

Signal adsr(const Adsr& shape, double holdSeconds) {
  const double hold = std::max(holdSeconds, 0.0);
  Signal out(samplesFor(hold + shape.release) + 1);
  const double attack = std::max(shape.attack, 1.0 / kSampleRate);
  float releaseFrom = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = secondsOf(i);
    double level = 0.0;
    if (t < hold) {
      if (t < attack) {
        level = t / attack;
      } else {
        const double since = t - attack;
        const double fall = shape.decay > 0.0 ? std::exp(-5.0 * since / shape.decay) : 0.0;
        level = shape.sustain + (1.0 - shape.sustain) * fall;
      }
      // A note let go during its attack is released from the level it had reached, not from
      // sustain.
      releaseFrom = static_cast<float>(level);
    } else if (shape.release > 0.0) {
      const double left = std::max(0.0, 1.0 - (t - hold) / shape.release);
      level = releaseFrom * left * left;
    }
    out[i] = static_cast<float>(level);
  }
  out.back() = 0.0f;
  return out;
}

Signal percussive(double attack, double halfLife, double seconds) {
  Signal out(samplesFor(seconds) + 1);
  const double rise = std::max(attack, 1.0 / kSampleRate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = secondsOf(i);
    const double level = t < rise ? t / rise : expFall(t - rise, seconds - rise, halfLife);
    // Past `seconds` the fall goes below zero, hence the clamp.
    out[i] = static_cast<float>(std::clamp(level, 0.0, 1.0));
  }
  out.back() = 0.0f;
  return out;
}

}  // namespace qv::soundgen
