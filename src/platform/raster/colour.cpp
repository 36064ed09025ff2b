/*
 * Converts colours between hex text, 8-bit straight alpha and premultiplied floats. Text parsing
 * and formatting work on whole bytes, while the float conversions scale by 255 and round only on
 * the way back.
 */
#include "platform/raster/colour.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace qv::raster {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Round half up; cheaper than lround in the per-pixel paths and identical for 0..255.
std::uint8_t toByte(float v) {
  // Rounding in earlier float arithmetic can push a channel slightly past 1, which would overflow
  // the byte. Here 0.5 becomes 127.5 + 0.5 = 128.
  const float clamped = std::clamp(v, 0.0f, 1.0f);
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): clamped, so never negative
  return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

}  // namespace

std::optional<Rgba> parseColour(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 1; i < text.size(); i += 2) {
    const int hi = hexDigit(text[i]);
    const int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Positions 1, 3, 5 and 7 map to bytes 0 to 3. "#ff8000" fills 255, 128, 0 and leaves alpha at
    // its preset 255.
    bytes[(i - 1) / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Rgba{bytes[0], bytes[1], bytes[2], bytes[3]};
}

std::string formatColour(Rgba c) {
  if (c.a == 255) return fmt::format("#{:02x}{:02x}{:02x}", c.r, c.g, c.b);
  return fmt::format("#{:02x}{:02x}{:02x}{:02x}", c.r, c.g, c.b, c.a);
}

PremulColour premultiply(Rgba c) {
  const float a = static_cast<float>(c.a) / 255.0f;
  return {static_cast<float>(c.r) / 255.0f * a, static_cast<float>(c.g) / 255.0f * a,
          static_cast<float>(c.b) / 255.0f * a, a};
}

Rgba unpremultiply(PremulColour c) {
  // Zero alpha would mean dividing by zero, and premultiplying has already erased the colour.
  if (c.a <= 0.0f) return {0, 0, 0, 0};
  return {toByte(c.r / c.a), toByte(c.g / c.a), toByte(c.b / c.a), toByte(c.a)};
}

}  // namespace qv::raster
