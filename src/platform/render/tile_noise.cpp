/*
 * Builds repeating noise in layers: hashed values at lattice corners, a smooth blend of the four
 * corners around a point, and a sum of finer copies.
 */
#include "platform/render/tile_noise.h"

#include <cmath>

namespace qv::render {
namespace {

// Brings negative cells into range too: with period 8, -1 % 8 is -1 and becomes 7.
int wrap(int v, int period) {
  const int r = v % period;
  return r < 0 ? r + period : r;
}

// Flat at 0 and 1, so the slope does not jump at cell borders.
float smooth(float t) {
  return t * t * (3.0F - 2.0F * t);
}

}  // namespace

std::uint32_t latticeHash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9U;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6BU;
  h = (h << 13U) | (h >> 19U);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35U;
  h ^= h >> 16U;
  h *= 0x7FEB352DU;
  h ^= h >> 15U;
  h *= 0x846CA68BU;
  h ^= h >> 16U;
  return h;
}

float latticeValue(int x, int y, std::uint32_t seed) {
  // A float holds 24 bits exactly, so the largest result stays below 1.
  return static_cast<float>(latticeHash(x, y, seed) >> 8U) * (1.0F / 16777216.0F);
}

float tileNoise(float x, float y, int period, std::uint32_t seed) {
  if (period < 1) period = 1;
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int x0 = wrap(static_cast<int>(fx), period);
  const int y0 = wrap(static_cast<int>(fy), period);
  const int x1 = wrap(x0 + 1, period);
  const int y1 = wrap(y0 + 1, period);
  const float tx = smooth(x - fx);
  const float ty = smooth(y - fy);
  const float top = latticeValue(x0, y0, seed) * (1 - tx) + latticeValue(x1, y0, seed) * tx;
  const float bottom = latticeValue(x0, y1, seed) * (1 - tx) + latticeValue(x1, y1, seed) * tx;
  return top * (1 - ty) + bottom * ty;
}

float tileFractal(float x, float y, int basePeriod, int octaves, std::uint32_t seed) {
  float sum = 0.0F;
  float weight = 0.5F;
  float total = 0.0F;
  float scale = 1.0F;
  for (int i = 0; i < octaves; ++i) {
    // The period grows with the scale, so the octaves repeat over the same span: base 4 gives 4,
    // 8, 16.
    sum += weight * tileNoise(x * scale, y * scale, basePeriod * static_cast<int>(scale),
                              seed + static_cast<std::uint32_t>(i) * 101U);
    total += weight;
    weight *= 0.5F;
    scale *= 2.0F;
  }
  // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing restores the full range.
  return total > 0.0F ? sum / total : 0.0F;
}

}  // namespace qv::render
