/*
 * Paints surface pictures one pixel at a time. generateTexture checks the size, picks a colour
 * function for the kind and calls it with each pixel's position, then clamps the result to bytes.
 * The functions layer noise over a base colour, each layer with its own fixed seed, and share no
 * state, so pixels could be computed in any order. Their patterns repeat a whole number of times
 * per tile, which keeps the edges matching.
 */
#include "platform/render/procedural_textures.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <functional>

#include "platform/log/log.h"
#include "platform/render/tile_noise.h"

namespace qv::render {
namespace {

// Texture coordinates of a pixel centre in [0, 1), and the pixel itself for grain.
struct Texel {
  float u;
  float v;
  int x;
  int y;
  int size;
};

using Shader = std::function<glm::vec3(const Texel&)>;

glm::vec3 rgb(float r, float g, float b) {
  return glm::vec3(r, g, b) / 255.0F;
}

// Per-pixel grain in [-1, 1).
float grain(const Texel& t, std::uint32_t seed) {
  return latticeValue(t.x, t.y, seed) * 2.0F - 1.0F;
}

// Scales the coordinates so that one tile spans exactly `period` noise cells and passes the same
// period for wrapping; the two must agree or a seam shows. Larger periods give finer detail.
float fractal(const Texel& t, int period, int octaves, std::uint32_t seed) {
  return tileFractal(t.u * static_cast<float>(period), t.v * static_cast<float>(period), period,
                     octaves, seed);
}

glm::vec3 asphalt(const Texel& t) {
  glm::vec3 c = rgb(66, 68, 72);
  c *= 0.86F + 0.28F * fractal(t, 8, 4, 11);
  c += glm::vec3(grain(t, 12) * 0.045F);
  // One value decides both extremes, so a pixel is a pale chip, a dark pit or neither, never both.
  const float stone = latticeValue(t.x, t.y, 13);
  if (stone > 0.985F) c += glm::vec3(0.14F);
  if (stone < 0.01F) c *= 0.7F;
  return c;
}

glm::vec3 roadLine(const Texel& t) {
  const glm::vec3 paint = rgb(238, 236, 228);
  const float wear = fractal(t, 16, 4, 21);
  glm::vec3 c = paint * (0.94F + 0.06F * fractal(t, 4, 2, 22));
  if (wear > 0.66F)
    c = glm::mix(c, asphalt(t) * 1.4F, glm::clamp((wear - 0.66F) * 8.0F, 0.0F, 0.8F));
  return c + glm::vec3(grain(t, 23) * 0.025F);
}

glm::vec3 grass(const Texel& t) {
  const float patch = fractal(t, 4, 3, 31);
  glm::vec3 c = glm::mix(rgb(62, 108, 44), rgb(104, 142, 58), patch);
  const float dry = fractal(t, 2, 2, 32);
  if (dry > 0.6F) c = glm::mix(c, rgb(140, 146, 72), (dry - 0.6F) * 1.5F);
  // Blades: grain stretched vertically reads as grass from a low camera.
  const float blade = latticeValue(t.x, t.y / 4, 33) * 2.0F - 1.0F;
  return c * (1.0F + 0.16F * blade) + glm::vec3(grain(t, 34) * 0.02F);
}

glm::vec3 brick(const Texel& t) {
  constexpr int kRows = 10;
  constexpr int kPerRow = 4;
  constexpr float kMortar = 0.1F;  // of a brick's height
  const float rowF = t.v * kRows;
  const int row = static_cast<int>(rowF);
  // Odd rows move by half a brick. The row count must stay even, or two rows with the same shift
  // would meet where tiles join.
  const float shift = (row % 2 == 1) ? 0.5F : 0.0F;
  const float colF = t.u * kPerRow + shift;
  // The shift takes colF up to 4.5, and the modulo gives the half brick at the right edge the same
  // column as the one at the left: u = 0.95 becomes 4.3 and column 0, just as u = 0 becomes 0.5
  // and column 0. Both halves then get the same tone.
  const int col = static_cast<int>(colF) % kPerRow;
  const float inRow = rowF - std::floor(rowF);
  // A brick is 10 / 4 = 2.5 times as wide as it is tall, so this puts inCol in brick heights and
  // makes upright and level joints equally thick.
  const float inCol = (colF - std::floor(colF)) * (static_cast<float>(kRows) / kPerRow);
  const float edge =
      std::min({inRow, 1.0F - inRow, inCol, (static_cast<float>(kRows) / kPerRow) - inCol});
  // Each brick paints half of the joint around it, and its neighbour paints the other half.
  if (edge < kMortar * 0.5F) return rgb(176, 170, 160) * (0.92F + 0.1F * fractal(t, 16, 2, 41));
  const float tone = latticeValue(col, row, 42);
  glm::vec3 c = glm::mix(rgb(136, 58, 42), rgb(176, 84, 58), tone);
  if (latticeValue(col, row, 43) > 0.85F) c *= 0.78F;  // an odd darker brick
  c *= 0.9F + 0.14F * fractal(t, 32, 2, 44);
  c *= glm::mix(0.82F, 1.0F, glm::clamp(edge * 8.0F, 0.0F, 1.0F));  // worn, rounded edges
  return c;
}

// One storey of a glass facade per tile: two panes side by side above a floor band.
glm::vec3 glass(const Texel& t) {
  constexpr float kMullion = 0.025F;
  constexpr float kBand = 0.16F;  // the floor slab between storeys, at the tile's bottom
  if (t.v > 1.0F - kBand) return rgb(70, 76, 84) * (0.95F + 0.1F * fractal(t, 8, 2, 61));
  const float paneU = std::fmod(t.u * 2.0F, 1.0F);
  // Rescaled so the pane runs from 0 to 1 above the band, whatever height the band takes.
  const float paneV = t.v / (1.0F - kBand);
  // A pane is half a tile wide, so the doubled limit below gives a side frame of 0.025 tile;
  // doubling paneV keeps the top and bottom frames close to that.
  const float frame = std::min({paneU, 1.0F - paneU, paneV * 2.0F, (1.0F - paneV) * 2.0F});
  if (frame < kMullion * 2.0F) return rgb(48, 52, 58);
  // The pane mirrors the sky: bright at the top, the darker city band below the horizon.
  glm::vec3 c = glm::mix(rgb(176, 204, 228), rgb(96, 128, 160), glm::smoothstep(0.0F, 0.7F, paneV));
  c = glm::mix(c, rgb(60, 78, 98), glm::smoothstep(0.68F, 0.8F, paneV));
  // Adding half of paneV slants the highlight, moving it half a pane sideways from top to bottom.
  // It also fades on the way down to 0.4 of its strength.
  const float streak = std::abs(std::fmod(paneU + 0.5F * paneV, 1.0F) - 0.45F);
  c += glm::vec3(0.26F) * glm::clamp(1.0F - streak / 0.07F, 0.0F, 1.0F) * (1.0F - paneV * 0.6F);
  return c;
}

glm::vec3 concrete(const Texel& t) {
  glm::vec3 c = rgb(164, 162, 156);
  c *= 0.9F + 0.16F * fractal(t, 4, 4, 51);
  const float stain = fractal(t, 2, 3, 52);
  if (stain > 0.62F) c *= 1.0F - (stain - 0.62F) * 0.5F;
  c += glm::vec3(grain(t, 53) * 0.03F);
  // Keeps the joint in proportion: 2 pixels at 256, but at least 1 at 16, where the division gives
  // 0.
  const int seam = std::max(1, t.size / 128);
  // Only the left and top edges are darkened; the next tile supplies the joint on the other two
  // sides.
  if (t.x < seam || t.y < seam) c *= 0.72F;  // joint between slabs
  return c;
}

glm::vec3 checker(const Texel& t) {
  const bool odd = ((static_cast<int>(t.u * 8) + static_cast<int>(t.v * 8)) % 2) == 1;
  return odd ? rgb(210, 210, 210) : rgb(80, 80, 88);
}

// Open water seen from a car: a deep blue-green with soft swells and bright crests where the
// ripples catch the sky. The renderer drifts it across the surface.
glm::vec3 water(const Texel& t) {
  const float swell = fractal(t, 4, 3, 71);
  glm::vec3 c = glm::mix(rgb(28, 78, 112), rgb(52, 118, 150), swell);
  const float ripple = fractal(t, 16, 2, 72);
  // Swell also scales the crests, so ripples on high water are brighter than those in the troughs.
  const float crest = glm::smoothstep(0.62F, 0.78F, ripple) * (0.6F + 0.4F * swell);
  c = glm::mix(c, rgb(178, 214, 230), crest * 0.55F);
  return c + glm::vec3(grain(t, 73) * 0.02F);
}

Shader shaderFor(TextureKind kind) {
  switch (kind) {
    case TextureKind::asphalt:
      return asphalt;
    case TextureKind::roadLine:
      return roadLine;
    case TextureKind::grass:
      return grass;
    case TextureKind::brick:
      return brick;
    case TextureKind::glass:
      return glass;
    case TextureKind::concrete:
      return concrete;
    case TextureKind::checker:
      return checker;
    case TextureKind::water:
      return water;
    case TextureKind::none:
      break;
  }
  // An empty function tells generateTexture that there is nothing to paint.
  return {};
}

std::uint8_t toByte(float v) {
  // The colour functions can overshoot either end, so the clamp has to come before the cast or
  // bright pixels would wrap to dark ones. 0.5 becomes 127.5 and rounds to 128.
  return static_cast<std::uint8_t>(std::lround(glm::clamp(v, 0.0F, 1.0F) * 255.0F));
}

}  // namespace

Image generateTexture(TextureKind kind, int size) {
  // A power of two has a single bit set: 256 & 255 is 0, while 300 & 299 is 296.
  const bool powerOfTwo = size >= 16 && size <= 2048 && (size & (size - 1)) == 0;
  const Shader shader = shaderFor(kind);
  if (!powerOfTwo || !shader) {
    log::errorf(
        "cannot generate texture '{}' at size {}: needs a surface kind and a power of "
        "two from 16 to 2048",
        textureKindName(kind), size);
    return {};
  }
  Image image(size, size);
  const float inv = 1.0F / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps u and v strictly below 1, so the brick rows computed from
      // them never reach 10.
      const Texel t{(static_cast<float>(x) + 0.5F) * inv, (static_cast<float>(y) + 0.5F) * inv, x,
                    y, size};
      const glm::vec3 c = shader(t);
      image.set(x, y, {toByte(c.r), toByte(c.g), toByte(c.b), 255});
    }
  }
  return image;
}

}  // namespace qv::render
