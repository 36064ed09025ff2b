/*
 * Checks that the atlas draws glyphs on demand into one growing coverage image and that their
 * places, metrics and outline copies can be relied on afterwards. Asking for a glyph may pack it,
 * enlarge the image and change the version, so several tests ask again later and compare. The
 * tests read the stored pixels directly through the rectangles they are given. The dilation that
 * thickens coverage is tested on a single dot, and a table of bad arguments covers the
 * constructor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "platform/log/log.h"
#include "platform/raster/dilate.h"
#include "platform/raster/glyph_atlas.h"
#include "platform/raster/raster_error.h"
#include "platform/raster/utf8.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

// Adds raw coverage from 0 to 255 per pixel over a half-open rectangle, so an empty rectangle
// gives 0.
int coverageSum(const AlphaImage& img, const AtlasRect& r) {
  int sum = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) sum += img.at(x, y);
  }
  return sum;
}

// Coverage on the one-pixel frame just outside a rectangle.
int frameSum(const AlphaImage& img, const AtlasRect& r) {
  // The rows above and below include the corners, and the side columns leave them out, so no pixel
  // is added twice. The frame stays inside the image because an atlas refuses a padding of zero.
  int sum = 0;
  for (int x = r.x - 1; x <= r.x + r.w; ++x) sum += img.at(x, r.y - 1) + img.at(x, r.y + r.h);
  for (int y = r.y; y < r.y + r.h; ++y) sum += img.at(r.x - 1, y) + img.at(r.x + r.w, y);
  return sum;
}

TEST(GlyphAtlas, GlyphCoverageLiesInsideItsRect) {
  GlyphAtlas atlas(testing::uiFont(), 32);
  for (const char32_t c : {U'A', U'g', U'W', U'.', U'\u00C9'}) {
    const GlyphInfo& g = atlas.glyph(c);
    ASSERT_GT(g.rect.w, 0) << static_cast<int>(c);
    EXPECT_GT(coverageSum(atlas.image(), g.rect), 0);
    EXPECT_EQ(frameSum(atlas.image(), g.rect), 0) << "glyph bleeds into its padding";
    EXPECT_LE(g.rect.x + g.rect.w, atlas.image().width());
  }
  // Capitals sit on the baseline and rise about 0.73 em above it.
  const GlyphInfo& h = atlas.glyph(U'H');
  // At 32 px, 0.73 em is 23.4 px, and y points down, so the top is near -23. Adding the height
  // gives the bottom edge, which has to meet the baseline at 0; one pixel is allowed for rounding.
  EXPECT_NEAR(h.top, -23, 1);
  EXPECT_NEAR(h.top + h.rect.h, 0, 1);
}

// The sizes differ by a factor of 3 and the tolerance is 0.01, so advances and line height must
// scale without being rounded to whole pixels. Descent is negative here, the opposite direction to
// the glyph offsets.
TEST(GlyphAtlas, MetricsFollowThePixelSize) {
  const auto font = testing::uiFont();
  GlyphAtlas small(font, 16);
  GlyphAtlas large(font, 48);
  EXPECT_NEAR(large.glyph(U'M').advance, 3.0f * small.glyph(U'M').advance, 0.01f);
  EXPECT_NEAR(large.lineHeight(), 3.0f * small.lineHeight(), 0.01f);
  EXPECT_GT(small.ascent(), 0.0f);
  EXPECT_LT(small.descent(), 0.0f);
  const GlyphInfo& space = small.glyph(U' ');
  EXPECT_GT(space.advance, 3.0f);
  EXPECT_EQ(space.rect.w, 0);
}

// Repeating a stored glyph or asking for a blank one leaves the version alone, so an unchanged
// version means the image is still the same.
TEST(GlyphAtlas, VersionChangesOnlyWhenPixelsChange) {
  GlyphAtlas atlas(testing::uiFont(), 20);
  const auto v0 = atlas.version();
  atlas.glyph(U'a');
  const auto v1 = atlas.version();
  EXPECT_NE(v1, v0);
  atlas.glyph(U'a');
  atlas.glyph(U' ');  // blank: nothing stored
  EXPECT_EQ(atlas.version(), v1);
  atlas.addGlyphs("bc");
  EXPECT_NE(atlas.version(), v1);
}

TEST(GlyphAtlas, KerningIsInPixels) {
  GlyphAtlas atlas(testing::uiFont(), 40);
  // The bounds run from half a pixel to a fifth of the 40 px size, so the value must have been
  // scaled to the atlas size.
  const float kern = atlas.kerning(U'A', U'V');
  EXPECT_LT(kern, -0.5f);
  EXPECT_GT(kern, -8.0f);
  EXPECT_EQ(atlas.kerning(U'o', U'o'), 0.0f);
}

TEST(GlyphAtlas, MissingCodePointUsesTheReplacementGlyph) {
  GlyphAtlas atlas(testing::uiFont(), 24);
  const GlyphInfo& missing = atlas.glyph(0x4E2D);
  EXPECT_TRUE(missing.replaced);
  // The glyph index is that of the replacement character, so only the replaced flag tells a caller
  // that the requested character was absent.
  EXPECT_EQ(missing.glyphIndex, atlas.font().glyphIndex(kReplacementChar));
  EXPECT_GT(missing.rect.w, 0);
  EXPECT_FALSE(atlas.glyph(U'A').replaced);
}

TEST(GlyphAtlas, GrowingKeepsEarlierGlyphsInPlace) {
  GlyphAtlas atlas(testing::uiFont(), 64);
  // A copy, so the comparison at the end uses the place from before the growth.
  const GlyphInfo a = atlas.glyph(U'A');
  std::vector<std::uint8_t> before;
  for (int y = 0; y < a.rect.h; ++y) {
    for (int x = 0; x < a.rect.w; ++x)
      before.push_back(atlas.image().at(a.rect.x + x, a.rect.y + y));
  }
  const int height = atlas.image().height();
  // These 350 code points at 64 px are meant to overflow the first image height; the next check
  // makes sure that they did.
  for (char32_t c = 0x21; c < 0x17F; ++c) atlas.glyph(c);
  EXPECT_GT(atlas.image().height(), height);
  EXPECT_EQ(atlas.glyph(U'A').rect, a.rect);
  std::vector<std::uint8_t> after;
  for (int y = 0; y < a.rect.h; ++y) {
    for (int x = 0; x < a.rect.w; ++x)
      after.push_back(atlas.image().at(a.rect.x + x, a.rect.y + y));
  }
  EXPECT_EQ(after, before);
  // Texture coordinates are divided by the current image height, so any worked out before the
  // atlas grew no longer fit and must be asked for again.
  const Rect uv = atlas.uv(a.rect);
  EXPECT_FLOAT_EQ(uv.h * static_cast<float>(atlas.image().height()), static_cast<float>(a.rect.h));
}

TEST(GlyphAtlas, PackedGlyphsStayInsideAndApart) {
  GlyphAtlas atlas(testing::uiFont(), 40, {.padding = 2, .outlinePx = 2});
  std::vector<AtlasRect> rects;
  for (char32_t c = 0x21; c < 0x180; ++c) {
    const GlyphInfo& g = atlas.glyph(c);
    // Many code points can share the replacement glyph, so those are left out and the list holds
    // distinct shapes.
    if (g.replaced) continue;
    for (const AtlasRect& r : {g.rect, g.outlineRect}) {
      if (r.w > 0) rects.push_back(r);
    }
  }
  ASSERT_GT(rects.size(), 400u);
  const int pad = 2;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const AtlasRect& a = rects[i];
    ASSERT_GE(a.x, pad);
    ASSERT_GE(a.y, pad);
    ASSERT_LE(a.x + a.w + pad, atlas.image().width());
    ASSERT_LE(a.y + a.h + pad, atlas.image().height());
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      // Padding on both sides adds up: with a pad of 2, a rectangle ending at x = 10 needs its
      // right neighbour to start at 14 or later, unless they are apart vertically. The check is an
      // ASSERT because 400 rectangles already make 79,800 pairs.
      const AtlasRect& b = rects[j];
      // Padded rectangles may touch but never overlap.
      const bool apart = a.x + a.w + pad <= b.x - pad || b.x + b.w + pad <= a.x - pad ||
                         a.y + a.h + pad <= b.y - pad || b.y + b.h + pad <= a.y - pad;
      ASSERT_TRUE(apart) << i << " and " << j;
    }
  }
}

TEST(GlyphAtlas, AFullAtlasDrawsFurtherGlyphsBlankButKeepsTheirAdvance) {
  // Has to exist before the atlas fills up, since it collects the log messages that are counted at
  // the end.
  log::CaptureSink sink;
  GlyphAtlas atlas(testing::uiFont(), 512, {.padding = 1, .outlinePx = 0});
  // Latin capitals and small letters with accents: all inked, none repeated.
  int blank = 0;
  for (char32_t c = 0xC0; c < 0x250 && blank < 3; ++c) {
    if (!atlas.font().hasGlyph(c) || c == 0xD7 || c == 0xF7) continue;
    const GlyphInfo& g = atlas.glyph(c);
    EXPECT_GT(g.advance, 100.0f);
    // Every character tried has ink, so a zero width can only mean there was no room. Going on to
    // three blanks shows that the later ones do not log again.
    blank += g.rect.w == 0 ? 1 : 0;
  }
  EXPECT_EQ(blank, 3);
  EXPECT_LE(atlas.image().height(), 4096);
  EXPECT_TRUE(sink.contains("glyph atlas"));
  EXPECT_EQ(sink.size(), 1u) << "the full atlas is reported once";
}

TEST(GlyphAtlas, OutlineCopyCoversTheGlyphAndMore) {
  GlyphAtlas atlas(testing::uiFont(), 32, {.padding = 2, .outlinePx = 3});
  const GlyphInfo& g = atlas.glyph(U'x');
  ASSERT_EQ(g.outlineRect.w, g.rect.w + 6);
  ASSERT_EQ(g.outlineRect.h, g.rect.h + 6);
  EXPECT_EQ(g.outlineLeft, g.left - 3);
  EXPECT_EQ(g.outlineTop, g.top - 3);
  EXPECT_GT(coverageSum(atlas.image(), g.outlineRect), coverageSum(atlas.image(), g.rect) * 3 / 2);
  for (int y = 0; y < g.rect.h; ++y) {
    for (int x = 0; x < g.rect.w; ++x) {
      // The outline copy starts 3 px further left and up, so adding 3 lines up the same pixel. If
      // its coverage were lower anywhere, the outline would have a gap behind the glyph.
      ASSERT_GE(atlas.image().at(g.outlineRect.x + 3 + x, g.outlineRect.y + 3 + y),
                atlas.image().at(g.rect.x + x, g.rect.y + y));
    }
  }
  EXPECT_EQ(frameSum(atlas.image(), g.outlineRect), 0);
}

TEST(Dilate, GrowsAPointIntoADisc) {
  const std::vector<unsigned char> dot = {255};
  const auto disc = dilateCoverage(dot, 1, 1, 2);
  // A 1 by 1 input grows by the radius on each side, 1 + 2 * 2 = 5, which puts the dot at (2, 2).
  ASSERT_EQ(disc.size(), 25u);
  const auto at = [&](int x, int y) { return static_cast<int>(disc[y * 5 + x]); };
  EXPECT_EQ(at(2, 2), 255);
  EXPECT_EQ(at(0, 2), 255);  // two pixels beside the dot: within the radius
  // The far corner of this pixel is sqrt(2) = 1.41 px from the dot's square, so all of it lies
  // within the radius.
  EXPECT_EQ(at(1, 1), 255);
  // Diagonal pixels are only partly within 2 px of the dot's square, the corner least.
  EXPECT_LT(at(0, 1), 255);
  // The far corner of (0, 1) is sqrt(5) = 2.24 px away and that of (0, 0) is 2.83, but the near
  // corner of (0, 0) is only 1.41, so its coverage is smaller yet not zero.
  EXPECT_LT(at(0, 0), at(0, 1));
  EXPECT_GT(at(0, 0), 0);
  const auto wider = dilateCoverage(dot, 1, 1, 0);
  EXPECT_EQ(wider, dot);  // radius 0 changes nothing
}

struct BadAtlasCase {
  const char* name;
  std::function<void()> make;
};

void PrintTo(const BadAtlasCase& c, std::ostream* os) {
  *os << c.name;
}

class BadAtlasArguments : public ::testing::TestWithParam<BadAtlasCase> {};

TEST_P(BadAtlasArguments, Throw) {
  EXPECT_THROW(GetParam().make(), RasterError);
}

// The refused size 513 is one above the 512 that the full atlas test uses, so the two tests
// together fix the upper limit.
INSTANTIATE_TEST_SUITE_P(
    Table, BadAtlasArguments,
    ::testing::Values(
        BadAtlasCase{"no_font", [] { GlyphAtlas(nullptr, 16); }},
        BadAtlasCase{"size_zero", [] { GlyphAtlas(testing::uiFont(), 0); }},
        BadAtlasCase{"size_huge", [] { GlyphAtlas(testing::uiFont(), 513); }},
        BadAtlasCase{"no_padding", [] { GlyphAtlas(testing::uiFont(), 16, {.padding = 0}); }},
        BadAtlasCase{"outline_wide",
                     [] { GlyphAtlas(testing::uiFont(), 16, {.padding = 1, .outlinePx = 9}); }}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qv::raster
