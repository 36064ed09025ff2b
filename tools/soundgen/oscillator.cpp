#include "soundgen/oscillator.h"

#include <cmath>

namespace qv::soundgen {
namespace {

// Smooths the jump of a saw or square over the two samples around it.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Oscillator::next() {
  const double dt = hz_ / kSampleRate;
  double value = 0.0;
  switch (wave_) {
    case Wave::sine:
      value = std::sin(kTwoPi * phase_);
      break;
    case Wave::triangle:
      // Shifted so it starts at zero and peaks a quarter cycle in, like the sine.
      value = 4.0 * std::abs(std::fmod(phase_ + 0.75, 1.0) - 0.5) - 1.0;
      break;
    case Wave::saw:
      value = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
      break;
    case Wave::square: {
      value = phase_ < 0.5 ? 1.0 : -1.0;
      value += polyBlep(phase_, dt);
      value -= polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
      break;
    }
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return static_cast<float>(value);
}

Signal tone(Wave wave, double hz, double seconds, double phase) {
  Oscillator osc(wave, hz, phase);
  Signal out(samplesFor(seconds));
  for (float& sample : out) sample = osc.next();
  return out;
}

Signal glide(Wave wave, double fromHz, double toHz, double seconds) {
  Oscillator osc(wave, fromHz);
  Signal out(samplesFor(seconds));
  const double ratio = toHz / fromHz;
  for (std::size_t i = 0; i < out.size(); ++i) {
    osc.setFrequency(fromHz * std::pow(ratio, static_cast<double>(i) / out.size()));
    out[i] = osc.next();
  }
  return out;
}

}  // namespace qv::soundgen
