/*
 * Checks text drawing in two stages: first the order and placement of the quads that textDrawList
 * makes from a layout, then the pixels that drawText leaves in an image. Each test builds a glyph
 * atlas, lays a string out with it and hands both on with a style and an origin. The atlas decides
 * whether outline shapes exist, so the same style gives different lists for different atlases.
 */
#include <gtest/gtest.h>

#include "platform/raster/text_effects.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kShadow{0, 0, 255, 255};

// The list comes in three runs of n quads, one per layer, so later runs paint over earlier ones.
TEST(TextDrawList, OrdersShadowsOutlinesThenFills) {
  GlyphAtlas atlas(testing::uiFont(), 24, {.padding = 2, .outlinePx = 2});
  const TextLayout l = layoutText("Hi!", atlas, {});
  const std::size_t n = l.quads.size();
  ASSERT_EQ(n, 3u);
  const TextStyle style{kWhite, true, kBlack, true, kShadow, {3, 4}};
  const auto list = textDrawList(l, style, {10, 20});
  ASSERT_EQ(list.size(), 3 * n);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(list[i].colour, kShadow);
    EXPECT_EQ(list[n + i].colour, kBlack);
    EXPECT_EQ(list[2 * n + i].colour, kWhite);
    // The shadow is cut from the outlined shape, so it starts from outlineDst and adds origin and
    // shadow offset: 10 + 3 = 13 across, 20 + 4 = 24 down.
    EXPECT_FLOAT_EQ(list[i].dst.x, l.quads[i].outlineDst.x + 13);
    EXPECT_FLOAT_EQ(list[i].dst.y, l.quads[i].outlineDst.y + 24);
    EXPECT_FLOAT_EQ(list[n + i].dst.x, l.quads[i].outlineDst.x + 10);
    EXPECT_EQ(list[2 * n + i].uv, l.quads[i].uv);
  }
}

TEST(TextDrawList, OutlineNeedsAnAtlasWithOutlines) {
  GlyphAtlas atlas(testing::uiFont(), 24);
  const TextLayout l = layoutText("ab", atlas, {});
  const TextStyle style{kWhite, true, kBlack, true, kShadow, {2, 2}};
  const auto list = textDrawList(l, style);
  ASSERT_EQ(list.size(), 4u);  // shadow of the plain glyphs, then the glyphs
  // Without outline shapes the shadow falls back to the plain glyph box, dst, and the outline run
  // is left out: 2 glyphs times 2 layers.
  EXPECT_EQ(list[0].dst.w, l.quads[0].dst.w);
  EXPECT_EQ(list[3].colour, kWhite);
}

// A tall 'I' drawn big enough to probe its stem, the outline beside it and the shadow.
TEST(DrawText, PaintsFillOutlineAndShadowWhereExpected) {
  GlyphAtlas atlas(testing::uiFont(), 64, {.padding = 2, .outlinePx = 3});
  const TextLayout l = layoutText("I", atlas, {});
  ASSERT_EQ(l.quads.size(), 1u);
  const Rect stem = l.quads[0].dst;
  Image target(120, 120);
  const Point origin{20, 10};
  drawText(target, atlas, l, {kWhite, true, kBlack, true, kShadow, {12, 12}}, origin);
  const int midX = static_cast<int>(origin.x + stem.x + stem.w / 2);
  const int midY = static_cast<int>(origin.y + stem.y + stem.h / 2);
  EXPECT_EQ(target.at(midX, midY), kWhite);
  // Two pixels left of the stem lies within the 3 pixel outline; the red limit of 40 leaves room
  // for a soft edge.
  const Rgba outline = target.at(static_cast<int>(origin.x + stem.x) - 2, midY);
  EXPECT_EQ(outline.a, 255);
  EXPECT_LT(outline.r, 40);
  // The outline ends about 3 pixels past the stem, while the shadow is shifted by 12, so 10 pixels
  // out shows bare shadow.
  EXPECT_EQ(target.at(static_cast<int>(origin.x + stem.right()) + 10, midY), kShadow);
  EXPECT_EQ(target.at(2, 2).a, 0);
}

TEST(DrawText, ShrunkTextStaysInsideItsBox) {
  GlyphAtlas atlas(testing::uiFont(), 32);
  TextLayoutOptions o;
  o.boxWidth = 60;
  o.boxHeight = 30;
  o.bestFit = true;
  const TextLayout l = layoutText("Garage", atlas, o);
  ASSERT_LT(l.scale, 1.0f);
  Image target(100, 60);
  drawText(target, atlas, l, {kWhite}, {20, 15});
  int inside = 0;
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) {
      if (target.at(x, y).a == 0) continue;
      // The box spans 20 to 80 across and 15 to 45 down; one pixel of slack each way allows for
      // smoothed edges.
      const bool inBox = x >= 19 && x <= 81 && y >= 14 && y <= 46;
      ASSERT_TRUE(inBox) << x << "," << y;
      ++inside;
    }
  }
  // A blank image would pass the loop above, so some painted pixels are required.
  EXPECT_GT(inside, 100);
}

}  // namespace
}  // namespace qv::raster
