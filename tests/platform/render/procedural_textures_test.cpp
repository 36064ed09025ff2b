/*
 * Checks generated surfaces by measurable properties rather than against stored pictures. Each
 * Look row pairs a kind with a rule for its average colour, and the parameterised tests run once
 * per row for repeatability, opacity, wrap-around and contrast. The plain tests at the end cover
 * how kinds relate to each other, refused requests and name lookup.
 */
#include "platform/render/procedural_textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/log/log.h"

namespace qv::render {
namespace {

struct Average {
  double r = 0, g = 0, b = 0;
};

// Pixels are four bytes each, so the loop strides by 4 and skips alpha. An empty image divides 0
// by 0 and yields NaN, which fails the colour rules below because comparisons with NaN are false.
Average average(const Image& image) {
  Average a;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    a.r += image.pixels[i];
    a.g += image.pixels[i + 1];
    a.b += image.pixels[i + 2];
  }
  const double n = static_cast<double>(image.pixels.size()) / 4.0;  // pixels
  return {a.r / n, a.g / n, a.b / n};
}

// The weights add up to 10, so the result runs from 0 to 2550, ten times a 0..255 brightness. The
// seam test's tolerance is on this scale.
int luma(const Rgba8& p) {
  return p[0] * 3 + p[1] * 6 + p[2];
}

// How much the picture jumps between line i and line i + 1 (wrapping), ignoring grain: the
// signed differences are averaged over runs of 8 pixels, which cancels per-pixel noise but
// keeps a coherent step, the signature of a seam.
double coherentStep(const Image& image, int i, bool columns) {
  const int length = columns ? image.height : image.width;
  const int lines = columns ? image.width : image.height;
  double total = 0;
  for (int start = 0; start < length; start += 8) {
    double run = 0;
    for (int k = start; k < start + 8 && k < length; ++k) {
      const Rgba8 a = columns ? image.at(i, k) : image.at(k, i);
      const Rgba8 b = columns ? image.at((i + 1) % lines, k) : image.at(k, (i + 1) % lines);
      run += luma(b) - luma(a);
    }
    // The absolute value comes after the sum: differences alternating between +10 and -10 cancel
    // to 0, while a steady +10 over 8 pixels gives 80 / 8 = 10.
    total += std::abs(run) / 8;
  }
  const int runs = (length + 7) / 8;
  return total / runs;
}

struct Look {
  TextureKind kind;
  // What the surface must look like on average (sRGB 0..255).
  bool (*plausible)(const Average&);
};

class ProceduralTexture : public ::testing::TestWithParam<Look> {};

TEST_P(ProceduralTexture, IsDeterministicOpaqueAndTheRightSize) {
  const Image a = generateTexture(GetParam().kind, 64);
  const Image b = generateTexture(GetParam().kind, 64);
  ASSERT_TRUE(a.valid());
  EXPECT_EQ(a.width, 64);
  EXPECT_EQ(a.height, 64);
  EXPECT_EQ(a.pixels, b.pixels);
  // Alpha is every fourth byte from index 3. ASSERT stops at the first bad one instead of
  // reporting up to 4096.
  for (std::size_t i = 3; i < a.pixels.size(); i += 4) ASSERT_EQ(a.pixels[i], 255);
}

TEST_P(ProceduralTexture, TilesWithoutASeam) {
  const Image image = generateTexture(GetParam().kind, 128);
  // Mortar, pane frames and slab joints may sit on the border on purpose, so the wrap step
  // is compared with the roughest step inside rather than the typical one.
  for (bool columns : {true, false}) {
    double roughest = 0;
    for (int i = 0; i < 127; ++i) roughest = std::max(roughest, coherentStep(image, i, columns));
    // A roughest inner step of 100 allows a wrap step of 116. The added 1.0 keeps a nearly flat
    // picture from failing on a tiny difference.
    EXPECT_LE(coherentStep(image, 127, columns), roughest * 1.15 + 1.0)
        << (columns ? "left/right" : "top/bottom") << " edges do not meet";
  }
}

TEST_P(ProceduralTexture, LooksLikeItsSurface) {
  const Image image = generateTexture(GetParam().kind, 128);
  const Average a = average(image);
  EXPECT_TRUE(GetParam().plausible(a))
      << textureKindName(GetParam().kind) << " averages " << a.r << ", " << a.g << ", " << a.b;
}

TEST_P(ProceduralTexture, HasDetailNotAFlatColour) {
  const Image image = generateTexture(GetParam().kind, 128);
  int lo = 255;
  int hi = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    // Divided by 10, unlike the luma function above, so the required spread of 20 is in 0..255
    // levels.
    const int luma = (image.pixels[i] * 3 + image.pixels[i + 1] * 6 + image.pixels[i + 2]) / 10;
    lo = std::min(lo, luma);
    hi = std::max(hi, luma);
  }
  EXPECT_GT(hi - lo, 20);
}

bool greyish(const Average& a) {
  return std::abs(a.r - a.g) < 12 && std::abs(a.g - a.b) < 16;
}

// The final lambda turns each kind's name into the test's suffix, so those names must be unique
// and valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProceduralTexture,
    ::testing::Values(
        Look{TextureKind::asphalt, [](const Average& a) { return greyish(a) && a.g < 100; }},
        Look{TextureKind::roadLine, [](const Average& a) { return greyish(a) && a.g > 190; }},
        Look{TextureKind::grass, [](const Average& a) { return a.g > a.r + 20 && a.g > a.b + 40; }},
        Look{TextureKind::brick, [](const Average& a) { return a.r > a.g + 40 && a.r > a.b + 50; }},
        Look{TextureKind::glass, [](const Average& a) { return a.b > a.r + 15; }},
        Look{TextureKind::concrete,
             [](const Average& a) { return greyish(a) && a.g > 120 && a.g < 190; }},
        Look{TextureKind::checker, [](const Average& a) { return greyish(a); }},
        Look{TextureKind::water, [](const Average& a) { return a.b > a.r + 40 && a.b > a.g; }}),
    [](const auto& p) { return std::string(textureKindName(p.param.kind)); });

TEST(ProceduralTextures, KindsDifferFromEachOther) {
  for (TextureKind a : kProceduralTextureKinds) {
    for (TextureKind b : kProceduralTextureKinds) {
      // Takes each unordered pair once and skips comparing a kind with itself.
      if (a < b) {
        EXPECT_NE(generateTexture(a, 32).pixels, generateTexture(b, 32).pixels)
            << textureKindName(a) << " vs " << textureKindName(b);
      }
    }
  }
}

TEST(ProceduralTextures, BadRequestsGiveAnEmptyImageAndAnError) {
  // The sink must exist before the calls to catch their messages. 100 lies between the accepted 64
  // and 128 but is no power of two; 8 and 4096 are powers of two, refused for their size.
  log::CaptureSink sink;
  EXPECT_TRUE(generateTexture(TextureKind::none, 64).empty());
  EXPECT_TRUE(generateTexture(TextureKind::brick, 100).empty());
  EXPECT_TRUE(generateTexture(TextureKind::brick, 8).empty());
  EXPECT_TRUE(generateTexture(TextureKind::brick, 4096).empty());
  EXPECT_EQ(sink.size(), 4U);
}

TEST(TextureKindNames, RoundTripAndRejectUnknownNames) {
  for (TextureKind kind : kProceduralTextureKinds) {
    EXPECT_EQ(textureKindFromName(textureKindName(kind)), kind);
  }
  EXPECT_FALSE(textureKindFromName("marble").has_value());
}

}  // namespace
}  // namespace qv::render
