// A backdrop gradient drawn as a quad coloured at its corners must look like its raster.

#include "platform/ui_render/plain_gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/raster/sprite_rasterizer.h"

namespace qv::ui_render {
namespace {

// Both default colours are opaque and the shape keeps its default box and corners, which makes
// this the plain case that plainGradientCorners accepts. Tests that need a refusal change one
// property of it.
raster::SpriteDesc gradientBox(float angle, raster::Rgba from = {18, 58, 94, 255},
                               raster::Rgba to = {15, 122, 122, 255}) {
  return raster::singleLayerSprite(raster::RoundedRectShape{},
                                   raster::LinearGradient{from, to, angle});
}

// The colour the quad shows at a pixel centre: its corner colours mixed bilinearly, which for
// a linear gradient is the gradient itself.
glm::vec4 quadColourAt(const std::array<glm::vec4, 4>& c, float u, float v) {
  // The horizontal mix along the top and bottom edges comes first, then v blends downwards between
  // the two results. The named corner indices keep this independent of the order in which the
  // array stores them.
  const glm::vec4 top = c[render::kTopLeft] + (c[render::kTopRight] - c[render::kTopLeft]) * u;
  const glm::vec4 bottom =
      c[render::kBottomLeft] + (c[render::kBottomRight] - c[render::kBottomLeft]) * u;
  return top + (bottom - top) * v;
}

TEST(PlainGradient, CornerColouredQuadMatchesTheRasterAtEveryAngleAndAspect) {
  struct Case {
    float angle;
    int width;
    int height;
  };
  // The boxes are wide, tall and square, since the aspect ratio affects how a slanted gradient
  // meets the corners. A negative angle is included too.
  for (const Case c : {Case{60, 320, 180}, Case{0, 200, 100}, Case{90, 64, 256}, Case{135, 90, 90},
                       Case{-30, 300, 40}}) {
    const raster::SpriteDesc sprite = gradientBox(c.angle);
    const raster::Image raster = raster::rasterizeSprite(sprite, c.width, c.height);
    const auto corners = plainGradientCorners(sprite, {c.width, c.height}, {0, 0, 1, 1});
    // The corners are dereferenced in the loop below, so a refusal must end the test here.
    ASSERT_TRUE(corners) << c.angle;
    int worst = 0;
    // Sampling each seventh pixel in both directions keeps the test quick and still gives several
    // rows in the 40 pixel high box.
    for (int y = 0; y < c.height; y += 7) {
      for (int x = 0; x < c.width; x += 7) {
        const glm::vec4 q =
            quadColourAt(*corners, (static_cast<float>(x) + 0.5f) / static_cast<float>(c.width),
                         (static_cast<float>(y) + 0.5f) / static_cast<float>(c.height));
        const raster::Rgba r = raster.at(x, y);
        for (const auto& [mine, theirs] :
             {std::pair{q.r, r.r}, std::pair{q.g, r.g}, std::pair{q.b, r.b}}) {
          // The quad's channels run from 0 to 1 and the raster's from 0 to 255, so the former are
          // scaled and rounded first. The largest difference over the red, green and blue samples
          // is kept, giving one check per case; a difference of up to 2 steps is accepted.
          worst = std::max(worst, std::abs(static_cast<int>(std::lround(mine * 255)) - theirs));
        }
      }
    }
    EXPECT_LE(worst, 2) << "angle " << c.angle << " at " << c.width << "x" << c.height;
  }
}

// The last argument selects the part shown, here the left half. Black to white at angle 0 runs
// from left to right, so the right corners must be at 0.5; a value of 1 would mean the whole
// gradient had been squeezed into the half.
TEST(PlainGradient, ThePartShownOfABarTakesTheColoursOfThatPart) {
  const raster::SpriteDesc sprite = gradientBox(0, {0, 0, 0, 255}, {255, 255, 255, 255});
  const auto half = plainGradientCorners(sprite, {100, 20}, {0, 0, 0.5f, 1});
  ASSERT_TRUE(half);
  EXPECT_NEAR((*half)[render::kTopLeft].r, 0.0f, 1e-4);
  EXPECT_NEAR((*half)[render::kTopRight].r, 0.5f, 1e-4);
  EXPECT_NEAR((*half)[render::kBottomRight].r, 0.5f, 1e-4);
}

// Each of the first five variants starts from a box that would be accepted and differs in one
// respect, so a refusal can be traced to that change.
TEST(PlainGradient, AnythingButOneOpaqueGradientFillingItsBoxIsRasterized) {
  raster::SpriteDesc rounded = gradientBox(60);
  std::get<raster::RoundedRectShape>(rounded.layers[0].shape).radius =
      raster::Length::fraction(0.2f);
  raster::SpriteDesc bordered = gradientBox(60);
  bordered.layers[0].border = raster::Border{};
  raster::SpriteDesc twoLayers = gradientBox(60);
  // The second layer is an exact copy of the first, so it is the number of layers that rules this
  // sprite out.
  twoLayers.layers.push_back(twoLayers.layers[0]);
  raster::SpriteDesc inset = gradientBox(60);
  std::get<raster::RoundedRectShape>(inset.layers[0].shape).box = {0.1f, 0.1f, 0.8f, 0.8f};
  raster::SpriteDesc faded = gradientBox(60);
  // Opacity belongs to the layer and is separate from the alpha of the gradient's colours, so both
  // are covered: this one here, and a transparent end colour in the table.
  faded.layers[0].opacity = 0.5f;
  struct Case {
    const char* what;
    raster::SpriteDesc sprite;
  };
  const Case cases[] = {
      {"rounded corners", rounded},
      {"a border", bordered},
      {"two layers", twoLayers},
      {"a gradient inside the box", inset},
      {"half opacity", faded},
      {"a see-through end", gradientBox(60, {0, 0, 0, 0})},
      {"a solid fill", raster::singleLayerSprite(raster::RoundedRectShape{})},
      {"a circle", raster::singleLayerSprite(raster::CircleShape{}, raster::LinearGradient{})},
  };
  for (const Case& c : cases) {
    // An empty result means the caller has no corner colours to use. EXPECT lets the remaining
    // cases run after a failure, and the label says which sprite was wrongly accepted.
    EXPECT_FALSE(plainGradientCorners(c.sprite, {100, 100}, {0, 0, 1, 1})) << c.what;
  }
}

}  // namespace
}  // namespace qv::ui_render
