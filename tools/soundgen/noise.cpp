#include "soundgen/noise.h"

namespace qv::soundgen {

float Noise::next() {
  // xorshift32: tiny, fast and plenty random for hiss and rumble.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

Signal whiteNoise(std::uint32_t seed, double seconds) {
  Noise noise(seed);
  Signal out(samplesFor(seconds));
  for (float& sample : out) sample = noise.next();
  return out;
}

}  // namespace qv::soundgen
