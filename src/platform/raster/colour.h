#pragma once
// Straight-alpha RGBA8 colour and its "#rrggbb" / "#rrggbbaa" text form used by sprite files.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::raster {

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Parses "#rrggbb" or "#rrggbbaa" (hex digits in either case); nothing else is accepted.
std::optional<Rgba> parseColour(std::string_view text);
// Inverse of parseColour; drops the alpha digits when the colour is opaque.
std::string formatColour(Rgba colour);

// Colour in floats 0..1, premultiplied by alpha; the sprite compositor works in this space.
struct PremulColour {
  float r = 0, g = 0, b = 0, a = 0;
};
PremulColour premultiply(Rgba colour);
// Interpolates in premultiplied space so gradients towards transparent do not turn grey.
// Inline: painters call it for every pixel of a gradient.
inline PremulColour mix(PremulColour from, PremulColour to, float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  return {from.r + (to.r - from.r) * u, from.g + (to.g - from.g) * u, from.b + (to.b - from.b) * u,
          from.a + (to.a - from.a) * u};
}
Rgba unpremultiply(PremulColour colour);

}  // namespace qv::raster
