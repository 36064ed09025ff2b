/*
 * Checks the drawing of sprite descriptions into images by looking at chosen pixels. Most tests
 * describe one layer, draw it at 64x64 and probe points where the geometry gives a clear answer:
 * inside, outside or on an edge. Unit-box coordinates and fractional lengths scale with the output
 * size, while px lengths do not. Later tests cover gradients, borders and the blending of several
 * layers, then repeatability, layers that draw nothing and input that must raise RasterError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "platform/raster/path_data.h"
#include "platform/raster/raster_error.h"
#include "platform/raster/sprite_rasterizer.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

using testing::pixelAt;

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// Alpha is compared as well, so a colour of the right hue but the wrong opacity does not pass.
bool near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

Image draw(Shape shape, Fill fill = SolidFill{kWhite}, int w = 64, int h = 64) {
  return rasterizeSprite(singleLayerSprite(std::move(shape), fill), w, h);
}

TEST(SpriteRasterizer, CircleIsOpaqueInsideClearOutsideAndSoftOnItsEdge) {
  const Image img = draw(CircleShape{});
  EXPECT_EQ(img.at(32, 32), kWhite);
  EXPECT_EQ(img.at(0, 0).a, 0);
  EXPECT_EQ(img.at(63, 63).a, 0);
  // The edge crosses the diagonal at 32 - 32/sqrt(2) = 9.37 px: pixel (9, 9) is cut by it.
  EXPECT_GT(img.at(9, 9).a, 0);
  EXPECT_LT(img.at(9, 9).a, 255);
  EXPECT_EQ(img.at(1, 32).a, 255);  // reaches the box side
  // The curve leaves at most about 0.02 px of this pixel uncovered, so it is nearly opaque; the
  // bound leaves room for the precision of the edge.
  EXPECT_GT(img.at(0, 32).a, 200);
}

TEST(SpriteRasterizer, CircleStaysRoundInAWideSprite) {
  const Image img =
      draw(CircleShape{{0.5f, 0.5f}, Length::fraction(0.5f)}, SolidFill{kWhite}, 128, 64);
  // The circle is centred at x = 64 with radius 0.5 * 64 = 32, so it spans 32..96; pixels 20 and
  // 97 lie just beyond on either side.
  EXPECT_EQ(img.at(64, 32).a, 255);
  EXPECT_EQ(img.at(20, 32).a, 0);  // the radius is half the smaller side, 32 px
  EXPECT_EQ(img.at(97, 32).a, 0);
}

TEST(SpriteRasterizer, RingIsHollow) {
  // The outer radius is 32 px and the band 0.125 * 64 = 8 px, which leaves a hole of radius 24.
  const Image img = draw(RingShape{{0.5f, 0.5f}, Length::fraction(0.5f), Length::fraction(0.125f)});
  EXPECT_EQ(img.at(32, 32).a, 0);
  EXPECT_EQ(img.at(32, 3).a, 255);  // on the band, 4 px above the top
  EXPECT_EQ(img.at(32, 12).a, 0);   // inside the hole (band is 8 px thick)
  EXPECT_EQ(img.at(0, 0).a, 0);
}

TEST(SpriteRasterizer, RoundedRectangleCornersAreCut) {
  const Image frac = draw(RoundedRectShape{kUnitBox, Length::fraction(0.25f)});
  EXPECT_EQ(frac.at(0, 0).a, 0);
  // The corner radius is 16 px. The centre of pixel (2, 2) is 13.5 * sqrt(2) = 19.1 px from the
  // arc centre (16, 16), so it lies outside.
  EXPECT_EQ(frac.at(2, 2).a, 0);
  EXPECT_EQ(frac.at(32, 32), kWhite);
  EXPECT_EQ(frac.at(0, 32).a, 255);
  EXPECT_EQ(frac.at(32, 0).a, 255);
  const Image px = draw(RoundedRectShape{kUnitBox, Length::px(4)});
  EXPECT_EQ(px.at(0, 0).a, 0);
  EXPECT_EQ(px.at(4, 4).a, 255);  // a 16 px corner would still be clear here
  const Image square = draw(RoundedRectShape{{0.25f, 0.25f, 0.5f, 0.5f}, Length{}});
  EXPECT_EQ(square.at(16, 16).a, 255);
  // The box starts at 0.25 * 64 = 16, exactly on a pixel boundary, so the change from clear to
  // opaque is sharp.
  EXPECT_EQ(square.at(15, 16).a, 0);
}

TEST(SpriteRasterizer, EllipseFillsItsBox) {
  const Image img = draw(EllipseShape{{0, 0.25f, 1, 0.5f}});
  EXPECT_EQ(img.at(2, 32).a, 255);
  EXPECT_EQ(img.at(32, 17).a, 255);
  EXPECT_EQ(img.at(32, 14).a, 0);
  // Inside the box, which spans y = 16..48, but beyond the curve: (27.5/32)^2 + (13.5/16)^2 is
  // about 1.45, more than 1.
  EXPECT_EQ(img.at(4, 18).a, 0);
}

TEST(SpriteRasterizer, PolygonAndPathShapes) {
  const Image tri = draw(PolygonShape{{{0, 0}, {1, 0}, {0, 1}}});
  EXPECT_EQ(pixelAt(tri, 0.2f, 0.2f).a, 255);
  EXPECT_EQ(pixelAt(tri, 0.8f, 0.8f).a, 0);
  // Two squares drawn in the same direction overlap in 0.4..0.6. The winding number there is 2,
  // which counts as inside for nonZero and as outside for evenOdd.
  const Path squares = parsePathData("M0 0 H0.6 V0.6 H0 Z M0.4 0.4 H1 V1 H0.4 Z");
  const Image nonZero = draw(PathShape{squares, FillRule::nonZero});
  const Image evenOdd = draw(PathShape{squares, FillRule::evenOdd});
  EXPECT_EQ(pixelAt(nonZero, 0.5f, 0.5f).a, 255);
  EXPECT_EQ(pixelAt(evenOdd, 0.5f, 0.5f).a, 0);
  EXPECT_EQ(pixelAt(evenOdd, 0.2f, 0.2f).a, 255);
  EXPECT_EQ(pixelAt(evenOdd, 0.9f, 0.9f).a, 255);
}

TEST(SpriteRasterizer, GlyphLayerDrawsTheCharacter) {
  const Image o = draw(GlyphShape{U'O'});
  EXPECT_EQ(pixelAt(o, 0.5f, 0.5f).a, 0);     // the counter of the O
  EXPECT_EQ(pixelAt(o, 0.5f, 0.03f).a, 255);  // fitted to the box: touches the top
  const Image i = draw(GlyphShape{U'I', "DejaVu Sans", true});
  EXPECT_EQ(pixelAt(i, 0.5f, 0.5f).a, 255);
  EXPECT_EQ(pixelAt(i, 0.1f, 0.5f).a, 0);
  EXPECT_THROW(draw(GlyphShape{U'A', "Quorvale Missing Family"}), RasterError);
}

struct GradientCase {
  const char* name;
  Fill fill;
  // Probe positions in the unit box, each followed by the colour expected there.
  float u0, v0;
  Rgba at0;
  float u1, v1;
  Rgba at1;
};

void PrintTo(const GradientCase& c, std::ostream* os) {
  *os << c.name;
}

class Gradients : public ::testing::TestWithParam<GradientCase> {};

TEST_P(Gradients, ReachTheirEndColours) {
  const GradientCase& c = GetParam();
  const Image img = draw(RoundedRectShape{}, c.fill, 256, 256);
  // Pixel centres sit half a pixel inside the ends: a few units of slack.
  EXPECT_TRUE(near(pixelAt(img, c.u0, c.v0), c.at0, 5)) << c.name;
  EXPECT_TRUE(near(pixelAt(img, c.u1, c.v1), c.at1, 5)) << c.name;
  // Halfway between the probes, at least one channel must be more than 40 away from each end
  // colour. This rules out a flat fill and a hard step, which would pass the end checks or one of
  // them.
  const Rgba middle = pixelAt(img, (c.u0 + c.u1) / 2, (c.v0 + c.v1) / 2);
  EXPECT_FALSE(near(middle, c.at0, 40));
  EXPECT_FALSE(near(middle, c.at1, 40));
}

// Angle 0 runs left to right and 90 top to bottom. Far ends use 0.99 because pixelAt maps 1.0 to
// index 256, outside the image. In the radial case the corner is 0.71 from the centre, beyond the
// radius of 0.5, and must hold the outer colour.
INSTANTIATE_TEST_SUITE_P(
    Table, Gradients,
    ::testing::Values(GradientCase{"vertical", LinearGradient{kRed, kBlue, 90}, 0.5f, 0, kRed, 0.5f,
                                   0.99f, kBlue},
                      GradientCase{"horizontal", LinearGradient{kRed, kBlue, 0}, 0, 0.5f, kRed,
                                   0.99f, 0.5f, kBlue},
                      GradientCase{"reversed", LinearGradient{kRed, kBlue, 180}, 0.99f, 0.5f, kRed,
                                   0, 0.5f, kBlue},
                      GradientCase{"diagonal", LinearGradient{kRed, kBlue, 45}, 0, 0, kRed, 0.99f,
                                   0.99f, kBlue},
                      GradientCase{"radial", RadialGradient{kRed, kBlue, {0.5f, 0.5f}, 0.5f}, 0.5f,
                                   0.5f, kRed, 0, 0, kBlue},
                      GradientCase{"to_transparent", LinearGradient{kRed, {255, 0, 0, 0}, 90}, 0.5f,
                                   0, kRed, 0.5f, 0.99f, Rgba{255, 0, 0, 0}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(SpriteRasterizer, GradientToTransparentKeepsItsHue) {
  const Image img = draw(RoundedRectShape{}, LinearGradient{kRed, {255, 0, 0, 0}, 90});
  const Rgba mid = pixelAt(img, 0.5f, 0.5f);
  // Pixel 32 has its centre at 32.5 / 64 = 0.508, so alpha is about 125.5, hence the tolerance of
  // 4.
  EXPECT_NEAR(mid.a, 128, 4);
  EXPECT_EQ(mid.r, 255);  // premultiplied interpolation: no darkening towards transparent
  EXPECT_EQ(mid.g, 0);
}

TEST(SpriteRasterizer, BorderIsDrawnInsideTheEdge) {
  SpriteDesc d;
  d.layers.push_back(makeLayer(RoundedRectShape{kUnitBox, Length::fraction(0.2f)},
                               SolidFill{kWhite}, Border{Length::px(4), kRed}));
  const Image rect = rasterizeSprite(d, 64, 64);
  // The 4 px band covers x = 0..4 on the left and y = 60..64 at the bottom, while pixel 6 is
  // already fill.
  EXPECT_EQ(rect.at(1, 32), kRed);
  EXPECT_EQ(rect.at(32, 62), kRed);
  EXPECT_EQ(rect.at(6, 32), kWhite);
  EXPECT_EQ(rect.at(32, 32), kWhite);
  EXPECT_EQ(rect.at(0, 0).a, 0);  // the border follows the rounded corner
  // Round the corner (radius 12.8 px) the band stays 4 px wide: on the diagonal it spans
  // 3.75..6.58 px from the box corner.
  EXPECT_EQ(rect.at(5, 5), kRed);
  EXPECT_EQ(rect.at(7, 7), kWhite);

  d.layers[0].shape = RingShape{{0.5f, 0.5f}, Length::fraction(0.5f), Length::fraction(0.25f)};
  // 64 / 32 gives a 2 px border. The ring's band is 16 px wide, so at the top the border lies at y
  // = 0..2 and 14..16.
  d.layers[0].border = Border{Length::fraction(1.0f / 32.0f), kRed};
  const Image ring = rasterizeSprite(d, 64, 64);
  EXPECT_EQ(ring.at(32, 1), kRed);    // outer edge
  EXPECT_EQ(ring.at(32, 15), kRed);   // inner edge (the hole starts at y = 16)
  EXPECT_EQ(ring.at(32, 8), kWhite);  // middle of the band
}

TEST(SpriteRasterizer, IconAndGlyphBordersFollowTheirOutline) {
  SpriteDesc d;
  d.layers.push_back(makeLayer(IconShape{"pause"}, SolidFill{kWhite}, Border{Length::px(2), kRed}));
  const Image img = rasterizeSprite(d, 100, 100);
  // The left bar spans x = 24..41 and y = 18..82 at this size.
  EXPECT_EQ(img.at(25, 50), kRed);
  EXPECT_EQ(img.at(32, 50), kWhite);
  EXPECT_EQ(img.at(50, 50).a, 0);
}

TEST(SpriteRasterizer, LayersCompositeInOrderWithOpacityAndOffset) {
  SpriteDesc d;
  d.layers.push_back(makeLayer(RoundedRectShape{}, SolidFill{kBlue}));
  SpriteLayer top = makeLayer(RoundedRectShape{{0, 0, 0.5f, 1}, Length{}}, SolidFill{kRed});
  top.opacity = 0.5f;
  // The shape fills the left half and the offset moves it by half the width, so it must cover the
  // right half and leave the left one pure blue.
  top.offset = {0.5f, 0};
  d.layers.push_back(top);
  const Image img = rasterizeSprite(d, 64, 64);
  EXPECT_EQ(pixelAt(img, 0.25f, 0.5f), kBlue);
  // 255 * 0.5 = 127.5 can round either way, hence the tolerance of 1.
  EXPECT_TRUE(near(pixelAt(img, 0.75f, 0.5f), Rgba{128, 0, 127, 255}, 1));

  SpriteDesc alone;
  alone.layers.push_back(top);
  // Over a clear background the red must stay 255 while alpha halves; a red of 128 would mean that
  // premultiplied values had leaked out.
  const Rgba translucent = pixelAt(rasterizeSprite(alone, 64, 64), 0.75f, 0.5f);
  EXPECT_TRUE(near(translucent, Rgba{255, 0, 0, 128}, 1));  // straight alpha out
}

TEST(SpriteRasterizer, SameInputSameImage) {
  SpriteDesc d;
  d.layers.push_back(makeLayer(IconShape{"gear"}, LinearGradient{kRed, kBlue, 30},
                               Border{Length::px(1.5f), kWhite}));
  // The sprite cache tests lean on this when they compare a cached image with a fresh one. The
  // odd, unequal sides keep edges off pixel boundaries.
  EXPECT_EQ(rasterizeSprite(d, 77, 53), rasterizeSprite(d, 77, 53));
}

TEST(SpriteRasterizer, EmptyOrInvisibleLayersLeaveTheImageClear) {
  EXPECT_EQ(rasterizeSprite(SpriteDesc{}, 8, 8), Image(8, 8));
  SpriteLayer hidden = makeLayer(RoundedRectShape{}, SolidFill{kRed});
  hidden.opacity = 0;
  SpriteDesc d;
  d.layers.push_back(hidden);
  // Two points enclose no area, and the NaN radius below gives no usable circle. Both must draw
  // nothing instead of throwing or spoiling the image.
  d.layers.push_back(makeLayer(PolygonShape{{{0, 0}, {1, 1}}}, SolidFill{kRed}));
  d.layers.push_back(
      makeLayer(CircleShape{{0.5f, 0.5f}, Length::fraction(std::nanf(""))}, SolidFill{kRed}));
  EXPECT_EQ(rasterizeSprite(d, 8, 8), Image(8, 8));
}

struct BadSpriteCase {
  const char* name;
  // Each case wraps its own call, so differing sprites and sizes fit in one table.
  std::function<void()> run;
};

void PrintTo(const BadSpriteCase& c, std::ostream* os) {
  *os << c.name;
}

class BadSprites : public ::testing::TestWithParam<BadSpriteCase> {};

TEST_P(BadSprites, Throw) {
  EXPECT_THROW(GetParam().run(), RasterError);
}

// The size cases pass an empty sprite, so the size must be checked even when there is nothing to
// draw. kMaxSpriteSide + 1 is the first width that is too large.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSprites,
    ::testing::Values(
        BadSpriteCase{"zero_width", [] { rasterizeSprite({}, 0, 8); }},
        BadSpriteCase{"negative_height", [] { rasterizeSprite({}, 8, -1); }},
        BadSpriteCase{"too_large", [] { rasterizeSprite({}, kMaxSpriteSide + 1, 8); }},
        BadSpriteCase{"unknown_icon",
                      [] { rasterizeSprite(singleLayerSprite(IconShape{"rocket"}), 8, 8); }}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qv::raster
