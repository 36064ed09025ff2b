#pragma once
// Hash-based value noise that wraps at a chosen period, the basis of the procedural textures.

#include <cstdint>

namespace qv::render {

// A well-mixed 32-bit hash of a lattice point; the same inputs always give the same value.
[[nodiscard]] std::uint32_t latticeHash(int x, int y, std::uint32_t seed);
// latticeHash scaled to [0, 1).
[[nodiscard]] float latticeValue(int x, int y, std::uint32_t seed);

// Smooth noise in [0, 1) at (x, y) measured in lattice cells; the lattice repeats every
// `period` cells so a texture built from it tiles.
[[nodiscard]] float tileNoise(float x, float y, int period, std::uint32_t seed);

// Several octaves of tileNoise, each twice as fine and half as strong; result in [0, 1).
[[nodiscard]] float tileFractal(float x, float y, int basePeriod, int octaves, std::uint32_t seed);

}  // namespace qv::render
