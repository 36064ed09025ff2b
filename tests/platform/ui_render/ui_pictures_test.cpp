// The UI as the player sees it: scenes of canvas widgets drawn through the bridge on the GL
// renderer (offscreen llvmpipe), checked at meaningful pixels.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"
#include "platform/scene/scene_blueprint.h"
#include "platform/scene/scene_instantiate.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "platform/ui_render/sprite_library.h"
#include "platform/ui_render/ui_renderer.h"

namespace qv::ui_render {
namespace {

constexpr int kW = 480;
constexpr int kH = 270;  // a quarter of the reference resolution: canvas scale 0.25

const char* kSprites = R"({"sprites": {
  "round": {"layers": [{"shape": "circle", "centre": [0.5, 0.5], "radius": 0.5, "fill": "#ffffff"}]},
  "soft_round": {"detail": 0.5,
    "layers": [{"shape": "circle", "centre": [0.5, 0.5], "radius": 0.5, "fill": "#ffffff"}]}}})";

class UiPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::WindowConfig config;
    config.width = kW;
    config.height = kH;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    window_ = render::Window::create(config, &error);
    ASSERT_NE(window_, nullptr) << error;
    renderer_ = render::GlRenderer::create(*window_, {}, &error);
    ASSERT_NE(renderer_, nullptr) << error;
    ui::registerUiComponents(registry_);
    ASSERT_TRUE(sprites_.loadText("sprites/test.json", kSprites).empty());
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
  }

  // Builds the scene, lays it out at the window size and draws one frame of UI over a black
  // background; returns the picture.
  render::Image draw(const std::string& sceneText) {
    return drawFrames(sceneText, false, 1).back();
  }

  // The same over `frames` frames with one bridge, its sprites rasterized in the background
  // or not, waiting `pause` after each; every frame's picture (and the last frame's number of
  // quads).
  std::vector<render::Image> drawFrames(
      const std::string& sceneText, bool background, int frames,
      std::chrono::milliseconds pause = std::chrono::milliseconds(0),
      std::size_t* lastQuadCount = nullptr) {
    scene::World world(&registry_);
    auto bp = scene::parseSceneBlueprint("/nonexistent", "scenes/T.json", sceneText, "T");
    auto scene = scene::instantiateScene(bp, registry_, nullptr, &world);
    EXPECT_TRUE(scene.ok()) << (scene.errors.empty() ? "" : scene.errors.front());
    world.adoptScene(std::move(scene.roots));
    ui::UiSystem ui(world);
    ui.update({float(kW), float(kH)}, {});
    UiRenderer bridge(*renderer_, sprites_);
    bridge.setRasterizeInBackground(background);
    render::FrameSettings fs;
    fs.viewportSize = {kW, kH};
    fs.drawSky = false;
    fs.clearColor = {0, 0, 0, 1};
    fs.shadowRadius = 0;
    std::vector<render::Image> pictures;
    for (int i = 0; i < frames; ++i) {
      renderer_->beginFrame(fs);
      bridge.draw(ui.buildDrawList());
      renderer_->endFrame();
      pictures.push_back(renderer_->readPixels());
      std::this_thread::sleep_for(pause);
    }
    if (lastQuadCount) *lastQuadCount = bridge.lastQuads().size();
    return pictures;
  }

  // The share of pixels in [x0,x1)x[y0,y1) that are brighter than the black background.
  static double litShare(const render::Image& img, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const auto p = img.at(x, y);
        lit += (p[0] + p[1] + p[2]) > 60;
      }
    }
    return double(lit) / double((x1 - x0) * (y1 - y0));
  }

  scene::TypeRegistry registry_;
  SpriteLibrary sprites_;
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::GlRenderer> renderer_;
};

std::string canvasWith(const std::string& children) {
  return R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         children + "]}]}";
}

// A widget at canvas units (x, y, w, h) from the top-left: a quarter of that in pixels.
std::string rectAt(int x, int y, int w, int h) {
  return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "position": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" + std::to_string(w) +
         ", " + std::to_string(h) + "]}";
}

TEST_F(UiPictures, ButtonColourFillsItsRectangleAndNothingElse) {
  const auto img =
      draw(canvasWith(R"({"name": "Play", "components": [)" + rectAt(400, 200, 400, 200) +
                      R"(, {"type": "Image", "color": "#e04010"}, {"type": "Button"}]})"));
  // Pixels (100,50)-(200,100).
  const auto inside = img.at(150, 75);
  EXPECT_NEAR(inside[0], 0xe0, 8);
  EXPECT_NEAR(inside[1], 0x40, 8);
  EXPECT_NEAR(inside[2], 0x10, 8);
  EXPECT_LT(litShare(img, 0, 0, 95, kH), 0.001) << "nothing left of the button";
  EXPECT_LT(litShare(img, 205, 0, kW, kH), 0.001) << "nothing right of the button";
}

TEST_F(UiPictures, FillHalfCoversHalfItsRectangle) {
  const auto img =
      draw(canvasWith(R"({"name": "Bar", "components": [)" + rectAt(400, 400, 800, 100) +
                      R"(, {"type": "Image", "color": "#40e040", "fillMethod": "horizontal",
                                        "fillAmount": 0.5}]})"));
  // Pixels (100,100)-(300,125): the left half lit, the right half not.
  EXPECT_GT(litShare(img, 102, 102, 198, 123), 0.99);
  EXPECT_LT(litShare(img, 202, 102, 298, 123), 0.01);
}

TEST_F(UiPictures, LabelGlyphsCoverPixelsWhereTheTextIs) {
  const auto img =
      draw(canvasWith(R"({"name": "Title", "components": [)" + rectAt(0, 0, 1920, 300) +
                      R"(, {"type": "Label", "text": "PARK HERE", "fontSize": 160,
                                        "bold": true, "color": "#ffffff", "alignment": "left"}]})"));
  // 160 canvas units = 40 px glyphs on the left, vertically centred in the 75 px band.
  const double textBand = litShare(img, 0, 15, 240, 60);
  EXPECT_GT(textBand, 0.15) << "glyph strokes cover a good part of the text's box";
  EXPECT_LT(textBand, 0.8) << "but not all of it: these are letters, not a block";
  EXPECT_LT(litShare(img, 0, 90, kW, kH), 0.001) << "nothing below the label";
  EXPECT_LT(litShare(img, 300, 0, kW, 75), 0.001) << "left-aligned: nothing far right";
}

TEST_F(UiPictures, HiddenNodeDrawsNothing) {
  const auto img =
      draw(canvasWith(R"({"name": "Gone", "shown": false, "components": [)" +
                      rectAt(0, 0, 1920, 1080) + R"(, {"type": "Image", "color": "#ffffff"}]},
                                   {"name": "Parent", "shown": false, "children": [{"name": "Child",
                                    "components": [)" +
                      rectAt(0, 0, 1920, 1080) + R"(, {"type": "Image", "color": "#ffffff"}]}]})"));
  EXPECT_EQ(litShare(img, 0, 0, kW, kH), 0.0);
}

TEST_F(UiPictures, SpriteIsRasterizedCrispAtItsSize) {
  // A soft sprite is made at half the size and stretched over the same rect.
  for (const char* sprite : {"round", "soft_round"}) {
    SCOPED_TRACE(sprite);
    const auto img = draw(
        canvasWith(R"({"name": "Dot", "components": [)" + rectAt(400, 200, 400, 400) +
                   R"(, {"type": "Image", "sprite": ")" + sprite + R"(", "color": "#ffffff"}]})"));
    // Pixels (100,50)-(200,150): a circle of radius 50 about (150,100).
    EXPECT_GT(litShare(img, 140, 90, 160, 110), 0.99) << "its centre is filled";
    EXPECT_GT(litShare(img, 190, 95, 197, 105), 0.99) << "out to its rim";
    EXPECT_LT(litShare(img, 100, 50, 110, 60), 0.01) << "its corner is empty";
    const auto edge = img.at(199, 100);
    EXPECT_GT(edge[0], 20) << "the rim is anti-aliased, not cut";
  }
}

// In a player's window the sprite is rasterized on another thread: the frame that first shows
// it leaves it out (no box in its colour stands in), and it appears a few frames later while
// the plain rectangle beside it is drawn from the first frame.
TEST_F(UiPictures, BackgroundSpriteIsLeftOutUntilItsRasterIsReady) {
  const auto frames = drawFrames(
      canvasWith(R"({"name": "Dot", "components": [)" + rectAt(400, 200, 400, 400) +
                 R"(, {"type": "Image", "sprite": "round", "color": "#ffffff"}]},
                    {"name": "Box", "components": [)" +
                 rectAt(1200, 200, 400, 400) + R"(, {"type": "Image", "color": "#ffffff"}]})"),
      true, 30, std::chrono::milliseconds(20));
  EXPECT_EQ(litShare(frames.front(), 100, 50, 200, 150), 0.0) << "nothing in the sprite's place";
  EXPECT_GT(litShare(frames.front(), 305, 55, 395, 145), 0.99) << "the plain box is there";
  EXPECT_GT(litShare(frames.back(), 140, 90, 160, 110), 0.99) << "the sprite has come";
  EXPECT_LT(litShare(frames.back(), 100, 50, 110, 60), 0.01) << "as the same round sprite";
}

// Glyph atlases too: a text whose atlas is not made yet is left out while a worker makes it,
// and then it is drawn exactly as in a frame that made it on the spot, with the glyphs of
// other texts of the same size that asked meanwhile.
TEST_F(UiPictures, BackgroundTextIsLeftOutUntilItsAtlasIsReady) {
  const auto label = [](int y, const char* text) {
    return fmt::format(R"({{"name": "L{}", "components": [{}, {{"type": "Label", "text": "{}",
                           "fontSize": 160, "bold": true, "color": "#ffffff",
                           "alignment": "left"}}]}})",
                       y, rectAt(0, y, 1920, 300), text);
  };
  const std::string scene = canvasWith(label(0, "PARK") + ", " + label(400, "XYZ"));
  const auto frames = drawFrames(scene, true, 30, std::chrono::milliseconds(20));
  const render::Image onTheSpot = drawFrames(scene, false, 1).back();
  EXPECT_EQ(litShare(frames.front(), 0, 0, kW, kH), 0.0) << "no text in the first frame";
  EXPECT_GT(litShare(frames.back(), 0, 15, 240, 60), 0.1) << "the first text has come";
  EXPECT_GT(litShare(frames.back(), 0, 115, 240, 160), 0.1) << "the second text has come";
  EXPECT_EQ(frames.back().pixels, onTheSpot.pixels) << "drawn as if made on the spot";
}

// Painter's order: under an opaque item that fills the window nothing shows, so nothing under
// it is drawn; a see-through cover, a sprite with see-through parts, a smaller one or one cut
// by a clip leave what lies under it in the frame.
TEST_F(UiPictures, WhatAnOpaqueFullWindowItemHidesIsNotDrawn) {
  const std::string under = R"({"name": "Under", "components": [)" + rectAt(400, 200, 400, 200) +
                            R"(, {"type": "Image", "color": "#ffffff"}]})";
  const std::string over = R"(, {"name": "Over", "components": [)" + rectAt(1200, 600, 200, 200) +
                           R"(, {"type": "Image", "color": "#ff0000"}]})";
  struct Case {
    const char* what;
    std::string cover;
    std::size_t quads;
  };
  const Case cases[] = {
      {"opaque colour", R"({"type": "Image", "color": "#203040"})", 2},
      {"see-through colour", R"({"type": "Image", "color": "#20304080"})", 3},
      {"sprite with see-through corners",
       R"({"type": "Image", "sprite": "round", "color": "#ffffff"})", 3},
  };
  for (const Case& c : cases) {
    std::size_t quads = 0;
    const auto picture =
        drawFrames(canvasWith(fmt::format(R"({}, {{"name": "Cover", "components": [{}, {}]}}{})",
                                          under, rectAt(0, 0, 1920, 1080), c.cover, over)),
                   false, 1, std::chrono::milliseconds(0), &quads);
    EXPECT_EQ(quads, c.quads) << c.what;
    const auto top = picture.back().at(325, 175);
    EXPECT_GT(top[0], 200) << c.what << ": what lies over the cover is drawn";
    EXPECT_LT(top[1], 40) << c.what;
  }
  std::size_t quads = 0;
  (void)drawFrames(
      canvasWith(under + R"(, {"name": "Cover", "components": [)" + rectAt(0, 0, 1920, 1000) +
                 R"(, {"type": "Image", "color": "#203040"}]})"),
      false, 1, std::chrono::milliseconds(0), &quads);
  EXPECT_EQ(quads, 2u) << "a cover short of the window's bottom hides nothing";
}

}  // namespace
}  // namespace qv::ui_render
