/*
 * Packs a float colour into four bytes, clamping each channel and rounding to nearest, so 0.5
 * becomes 127.5 and then 128.
 */
#include "platform/render/vertex_format.h"

#include <cmath>

namespace qv::render {
namespace {

std::uint8_t channel(float v) {
  if (!(v > 0.0F)) return 0;  // also catches NaN
  if (v >= 1.0F) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0F));
}

}  // namespace

std::array<std::uint8_t, 4> packColor(const glm::vec4& c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace qv::render
