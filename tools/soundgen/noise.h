#pragma once
// Seeded white noise, so every build writes the same bytes.

#include "soundgen/signal.h"

#include <cstdint>

namespace qv::soundgen {

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
  // Uniform in [-1, 1).
  float next();

 private:
  std::uint32_t state_;
};

[[nodiscard]] Signal whiteNoise(std::uint32_t seed, double seconds);

}  // namespace qv::soundgen
