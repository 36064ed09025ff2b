// The 2D overlay: quads in window pixels drawn over the world in submission order.

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/render/gl_fixture.h"

namespace qv::render {
namespace {

using testing::clearPixel;
using testing::near;
using testing::show;

// Each test builds a list of quads, sends it through quads() as one frame with nothing else drawn,
// and probes the returned picture by pixel. Any pixel no quad reaches must therefore still hold
// the fixture's clear colour, which is how the tests detect drawing in the wrong place. Probes sit
// a pixel or more inside or outside most edges, and colours are compared with small tolerances to
// absorb rounding.
class GlOverlay : public testing::GlFixture {
 protected:
  FrameSettings flat() const { return camera({0, 0, 5}, {0, 0, 0}); }

  // The lambda holds list by reference, which is sound because render() calls it before returning.
  Image quads(std::vector<Quad2D> list, FrameSettings settings) {
    return render(settings, [&](Renderer& r) { r.drawQuads2D(list); });
  }
  Image quads(std::vector<Quad2D> list) { return quads(std::move(list), flat()); }
};

TEST_F(GlOverlay, CornerColoursBlendAcrossTheQuad) {
  Quad2D q;
  q.dest = {20, 20, 100, 80};
  // The first two colours belong to the top corners and the last two to the bottom ones, so the
  // blend runs only downwards.
  q.colors = {glm::vec4(1, 0, 0, 1), glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1),
              glm::vec4(0, 0, 1, 1)};
  const Image image = quads({q});
  EXPECT_TRUE(near(image.at(21, 20), {255, 0, 0, 255}, 6)) << show(image.at(21, 20));
  EXPECT_TRUE(near(image.at(118, 99), {0, 0, 255, 255}, 6)) << show(image.at(118, 99));
  // Row 60 is about halfway down the 80 rows, so red and blue are each near 128.
  EXPECT_TRUE(near(image.at(70, 60), {128, 0, 128, 255}, 4)) << show(image.at(70, 60));
  // Starts above the largest byte so that a first row of 255 still counts as a fall. Each step of
  // 4 rows out of 80 then lowers red by about 13.
  int previousRed = 256;
  for (int y = 20; y < 100; y += 4) {
    const Rgba8 p = image.at(70, y);
    EXPECT_LT(p[0], previousRed) << "row " << y;  // red fades steadily towards the bottom
    EXPECT_TRUE(near(p, image.at(30, y), 1)) << "row " << y;  // and not at all across a row
    previousRed = p[0];
  }
  EXPECT_TRUE(near(image.at(10, 10), clearPixel(), 1));
  EXPECT_TRUE(near(image.at(125, 60), clearPixel(), 1));
}

TEST_F(GlOverlay, AClipRectCutsTheQuad) {
  struct Case {
    const char* what;
    float rotation;
  };
  for (const Case& c : {Case{"upright", 0.0F}, Case{"rotated", glm::quarter_pi<float>()}}) {
    Quad2D q = Quad2D::solid({30, 10, 100, 100}, glm::vec4(1));
    q.rotation = c.rotation;
    // The clip keeps x 60 to 100 and y 40 to 70 in both cases. It must stay upright when the quad
    // turns: (61,41) would be lost if the clip turned too.
    q.clip = Rect{60, 40, 40, 30};
    const Image image = quads({q});
    EXPECT_TRUE(near(image.at(80, 55), {255, 255, 255, 255}, 1)) << c.what;
    EXPECT_TRUE(near(image.at(61, 41), {255, 255, 255, 255}, 1)) << c.what;
    EXPECT_TRUE(near(image.at(98, 68), {255, 255, 255, 255}, 1)) << c.what;
    // Each point lies just past one side of the clip but within the quad, upright or turned about
    // its centre, so only the clip can leave it clear.
    for (const glm::ivec2 p :
         {glm::ivec2(58, 55), glm::ivec2(80, 38), glm::ivec2(101, 55), glm::ivec2(80, 71)}) {
      EXPECT_TRUE(near(image.at(p.x, p.y), clearPixel(), 1))
          << c.what << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(GlOverlay, LaterQuadsCoverEarlierOnesAcrossTextureChanges) {
  Image picture(2, 2, {255, 255, 255, 255});
  const TextureId white = renderer_->createTexture(picture, TextureFilter::nearest);
  const Image image = quads({Quad2D::solid({10, 10, 60, 60}, glm::vec4(1, 0, 0, 1)),
                             Quad2D::textured({30, 30, 60, 60}, white, glm::vec4(0, 1, 0, 1)),
                             Quad2D::solid({50, 50, 60, 60}, glm::vec4(0, 0, 1, 0.5F))});
  // Merging the two untextured quads into one call would put blue beneath green, so the texture
  // change has to split the list in three.
  EXPECT_EQ(renderer_->lastFrameStats().overlayDrawCalls, 3U);
  EXPECT_TRUE(near(image.at(20, 20), {255, 0, 0, 255}, 1));
  EXPECT_TRUE(near(image.at(40, 40), {0, 255, 0, 255}, 1));
  // All three quads overlap here: opaque green hides the red, then half blue leaves 128 of green
  // and adds 128 of blue.
  EXPECT_TRUE(near(image.at(60, 60), {0, 128, 128, 255}, 2)) << show(image.at(60, 60));
}

TEST_F(GlOverlay, TexturesAreSampledAndCanBeReplaced) {
  Image picture(2, 2);
  picture.set(0, 0, {255, 0, 0, 255});
  picture.set(1, 0, {0, 255, 0, 255});
  picture.set(0, 1, {0, 0, 255, 255});
  picture.set(1, 1, {255, 255, 0, 255});
  // Nearest filtering keeps the four texels unmixed, each filling a block of 80 by 60 pixels.
  const TextureId texture = renderer_->createTexture(picture, TextureFilter::nearest);
  const std::vector<Quad2D> list = {Quad2D::textured({0, 0, 160, 120}, texture)};
  const Image image = quads(list);
  EXPECT_TRUE(near(image.at(40, 30), {255, 0, 0, 255}, 1));  // top-left texel at top-left
  EXPECT_TRUE(near(image.at(120, 30), {0, 255, 0, 255}, 1));
  EXPECT_TRUE(near(image.at(40, 90), {0, 0, 255, 255}, 1));
  EXPECT_TRUE(near(image.at(120, 90), {255, 255, 0, 255}, 1));

  // The new picture has another size, yet the id stays the same, so the unchanged list must show
  // it.
  ASSERT_TRUE(renderer_->updateTexture(texture, Image(3, 1, {10, 200, 30, 255})));
  const Image replaced = quads(list);
  EXPECT_TRUE(near(replaced.at(40, 30), {10, 200, 30, 255}, 1)) << show(replaced.at(40, 30));
  EXPECT_TRUE(near(replaced.at(120, 90), {10, 200, 30, 255}, 1));
}

TEST_F(GlOverlay, CoverageTexturesDrawAsTheQuadsColourWithTheirAlpha) {
  // A glyph atlas' bytes: full, half and no cover, drawn in orange over white.
  const std::vector<std::uint8_t> cover = {255, 128, 0, 255};
  const TextureId texture = renderer_->createCoverageTexture({2, 2, cover}, TextureFilter::nearest);
  ASSERT_TRUE(texture.valid());
  std::vector<Quad2D> list = {
      Quad2D::solid({0, 0, 160, 120}, glm::vec4(1)),
      Quad2D::textured({0, 0, 160, 120}, texture, glm::vec4(1, 0.5F, 0, 1))};
  const Image image = quads(list);
  EXPECT_TRUE(near(image.at(40, 30), {255, 128, 0, 255}, 2)) << show(image.at(40, 30));
  // Cover 128 is about half: green is 128 * 0.5 + 255 * 0.5, about 191, and blue is 0 + 255 * 0.5,
  // about 128.
  EXPECT_TRUE(near(image.at(120, 30), {255, 191, 128, 255}, 3)) << show(image.at(120, 30));
  EXPECT_TRUE(near(image.at(40, 90), {255, 255, 255, 255}, 1)) << show(image.at(40, 90));
  EXPECT_TRUE(near(image.at(120, 90), {255, 128, 0, 255}, 2)) << show(image.at(120, 90));

  // Regrown to another size, as an atlas does when it fills up.
  const std::vector<std::uint8_t> grown = {0, 0, 0, 0, 0, 255};
  ASSERT_TRUE(renderer_->updateCoverageTexture(texture, {3, 2, grown}));
  const Image replaced = quads(list);
  EXPECT_TRUE(near(replaced.at(40, 30), {255, 255, 255, 255}, 1)) << show(replaced.at(40, 30));
  EXPECT_TRUE(near(replaced.at(150, 90), {255, 128, 0, 255}, 2)) << show(replaced.at(150, 90));
  renderer_->destroyTexture(texture);
}

TEST_F(GlOverlay, AnOverlaySizeScalesUiUnitsToThePixels) {
  FrameSettings s = flat();
  s.overlaySize = {80, 60};  // a high-DPI screen: half as many UI units as pixels
  Quad2D q = Quad2D::solid({0, 0, 40, 30}, glm::vec4(1, 1, 0, 1));
  // In pixels the clip starts at x 20. Left unscaled it would start at 10 and let yellow show at
  // the probe on x 15.
  q.clip = Rect{10, 0, 100, 100};
  const Image image = quads({q}, s);
  EXPECT_TRUE(near(image.at(70, 50), {255, 255, 0, 255}, 1));
  EXPECT_TRUE(near(image.at(85, 65), clearPixel(), 1));  // past the quad's 80x60 pixels
  EXPECT_TRUE(near(image.at(15, 30), clearPixel(), 1));  // left of the clip at 20 pixels
  EXPECT_TRUE(near(image.at(25, 30), {255, 255, 0, 255}, 1));
}

}  // namespace
}  // namespace qv::render
