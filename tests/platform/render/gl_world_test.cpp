// Pictures of the 3D world on llvmpipe, checked pixel by pixel with tolerances.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>

#include "platform/log/log.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/primitives.h"

namespace qv::render {
namespace {

using testing::clearPixel;
using testing::luma;
using testing::near;
using testing::show;

class GlWorld : public testing::GlFixture {
 protected:
  // Looking straight down at the origin with an orthographic camera: 20 pixels per metre.
  FrameSettings topDown() const {
    FrameSettings s = camera({0, 10, 0}, {0, 0, 0});
    s.view = glm::lookAt(glm::vec3(0, 10, 0), glm::vec3(0), glm::vec3(0, 0, -1));
    s.projection = glm::ortho(-4.0F, 4.0F, -3.0F, 3.0F, 0.1F, 50.0F);
    return s;
  }

  MaterialId unlit(const glm::vec4& colour) {
    Material m;
    m.baseColor = colour;
    m.unlit = true;
    return renderer_->createMaterial(m);
  }
};

TEST_F(GlWorld, AnUnlitQuadCoversExactlyItsRectangle) {
  const MeshId plane = renderer_->createMesh(makePlane(2.0F, 2.0F));
  const MaterialId red = unlit({1, 0, 0, 1});
  const Image image = render(topDown(), [&](Renderer& r) { r.drawMesh(plane, red, glm::mat4(1)); });
  ASSERT_EQ(image.width, kWidth);
  // The plane spans x 60..100 and y 40..80 in pixels.
  int red_pixels = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba8 p = image.at(x, y);
      const bool inside = x >= 61 && x <= 98 && y >= 41 && y <= 78;
      const bool outside = x < 59 || x > 100 || y < 39 || y > 80;
      if (inside) {
        ASSERT_TRUE(near(p, {255, 0, 0, 255}, 1)) << x << "," << y << " " << show(p);
      }
      if (outside) {
        ASSERT_TRUE(near(p, clearPixel(), 1)) << x << "," << y << " " << show(p);
      }
      red_pixels += near(p, {255, 0, 0, 255}, 1) ? 1 : 0;
    }
  }
  EXPECT_NEAR(red_pixels, 40 * 40, 80);
}

TEST_F(GlWorld, DrawsThatShowNothingLeaveTheClearColour) {
  const MeshId plane = renderer_->createMesh(makePlane(2.0F, 2.0F));
  const MaterialId red = unlit({1, 0, 0, 1});
  const MeshId gone = renderer_->createMesh(makePlane(2.0F, 2.0F));
  renderer_->destroyMesh(gone);
  log::CaptureSink quiet;
  struct Case {
    const char* what;
    std::function<void(Renderer&)> draw;
  };
  const Case cases[] = {
      {"nothing drawn", [](Renderer&) {}},
      {"unknown mesh", [&](Renderer& r) { r.drawMesh(MeshId{500}, red, glm::mat4(1)); }},
      {"destroyed mesh", [&](Renderer& r) { r.drawMesh(gone, red, glm::mat4(1)); }},
      {"unknown material", [&](Renderer& r) { r.drawMesh(plane, MaterialId{77}, glm::mat4(1)); }},
      {"behind the camera",
       [&](Renderer& r) {
         r.drawMesh(plane, red, glm::translate(glm::mat4(1), {0, 20, 0}));
       }},
      {"back face",
       [&](Renderer& r) {
         r.drawMesh(plane, red,
                    glm::rotate(glm::mat4(1), glm::radians(180.0F), glm::vec3(1, 0, 0)));
       }},
      {"fully transparent tint",
       [&](Renderer& r) { r.drawMesh(plane, red, glm::mat4(1), glm::vec4(1, 1, 1, 0)); }},
  };
  for (const Case& c : cases) {
    const Image image = render(topDown(), c.draw);
    for (const glm::ivec2 p : {glm::ivec2(80, 60), glm::ivec2(65, 45), glm::ivec2(5, 5)}) {
      EXPECT_TRUE(near(image.at(p.x, p.y), clearPixel(), 1))
          << c.what << " " << show(image.at(p.x, p.y));
    }
  }
}

TEST_F(GlWorld, AMirroredModelStillShowsItsFrontFaces) {
  const MeshId plane = renderer_->createMesh(makePlane(2.0F, 2.0F));
  const MaterialId red = unlit({1, 0, 0, 1});
  const Image image = render(topDown(), [&](Renderer& r) {
    r.drawMesh(plane, red, glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)));
  });
  EXPECT_TRUE(near(image.at(80, 60), {255, 0, 0, 255}, 1)) << show(image.at(80, 60));
}

// Draws in a row that differ from the one before in a single thing (the tint, which side
// faces the camera, one- or two-sided, mirrored): each shows its own look, none the last one's.
TEST_F(GlWorld, EachOfASeriesOfAlikeDrawsShowsItsOwnLook) {
  const MeshId plane = renderer_->createMesh(makePlane(1.5F, 1.5F));
  const MaterialId white = unlit({1, 1, 1, 1});
  Material bothSides;
  bothSides.baseColor = {1, 1, 0, 1};
  bothSides.unlit = true;
  bothSides.doubleSided = true;
  const MaterialId yellowBothSides = renderer_->createMaterial(bothSides);
  const auto at = [](float x, float z) { return glm::translate(glm::mat4(1), {x, 0, z}); };
  const glm::mat4 upsideDown = glm::rotate(glm::mat4(1), glm::radians(180.0F), {1, 0, 0});
  const glm::mat4 mirrored = glm::scale(glm::mat4(1), {-1, 1, 1});
  struct Case {
    const char* what;
    glm::mat4 model;
    MaterialId material;
    glm::vec4 tint;
    Rgba8 expected;  // clearPixel() when it must not show
  };
  const Rgba8 none = clearPixel();
  const Case cases[] = {
      {"white tinted red", at(-3, -1.5F), white, {1, 0, 0, 1}, {255, 0, 0, 255}},
      {"white tinted blue", at(-1, -1.5F), white, {0, 0, 1, 1}, {0, 0, 255, 255}},
      {"white untinted", at(1, -1.5F), white, {1, 1, 1, 1}, {255, 255, 255, 255}},
      {"white mirrored", at(3, -1.5F) * mirrored, white, {0, 1, 0, 1}, {0, 255, 0, 255}},
      {"one-sided, its back up", at(-3, 1.5F) * upsideDown, white, {1, 1, 1, 1}, none},
      {"two-sided, its back up",
       at(-1, 1.5F) * upsideDown,
       yellowBothSides,
       {1, 1, 1, 1},
       {255, 255, 0, 255}},
      {"one-sided again, its back up", at(1, 1.5F) * upsideDown, white, {1, 0, 0, 1}, none},
      {"one-sided, face up", at(3, 1.5F), white, {1, 0, 1, 1}, {255, 0, 255, 255}},
  };
  const Image image = render(topDown(), [&](Renderer& r) {
    for (const Case& c : cases) r.drawMesh(plane, c.material, c.model, c.tint);
  });
  for (const Case& c : cases) {
    // 20 pixels a metre, x to the right and z down the picture, the origin at its centre.
    const glm::vec3 centre(c.model[3]);
    const int px = static_cast<int>((centre.x + 4.0F) * 20.0F);
    const int py = static_cast<int>((centre.z + 3.0F) * 20.0F);
    EXPECT_TRUE(near(image.at(px, py), c.expected, 1)) << c.what << " " << show(image.at(px, py));
  }
}

TEST_F(GlWorld, SeeThroughSurfacesBlendOverWhatIsBehind) {
  const MeshId plane = renderer_->createMesh(makePlane(2.0F, 2.0F));
  const MaterialId blue = unlit({0, 0, 1, 1});
  const MaterialId glassRed = unlit({1, 0, 0, 0.5F});
  const Image image = render(topDown(), [&](Renderer& r) {
    // Submitted before the opaque plane on purpose: see-through draws still come last.
    r.drawMesh(plane, glassRed, glm::translate(glm::mat4(1), {0.5F, 0.5F, 0}));
    r.drawMesh(plane, blue, glm::mat4(1));
  });
  const Rgba8 overlap = image.at(85, 60);
  EXPECT_NEAR(overlap[0], 128, 3) << show(overlap);
  EXPECT_NEAR(overlap[2], 128, 3) << show(overlap);
  const Rgba8 overClear = image.at(105, 60);  // red at half over the clear colour
  EXPECT_NEAR(overClear[0], (255 + 26) / 2.0, 3) << show(overClear);
}

class GlLighting : public testing::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    makeScene();
  }

  // A new renderer on the same window, its world programs built when first needed (or, with
  // `later` false, by the renderer itself).
  void remakeWithProgramsLater(RenderQuality start = RenderQuality::high, bool later = true) {
    renderer_.reset();
    GlRendererOptions options;
    options.shadowMapSize = 1024;
    options.worldProgramsLater = later;
    options.quality = start;
    std::string error;
    renderer_ = GlRenderer::create(*window_, options, &error);
    ASSERT_NE(renderer_, nullptr) << error;
    makeScene();
  }

  void makeScene() {
    ground_ = renderer_->createMesh(makePlane(30.0F, 30.0F));
    box_ = renderer_->createMesh(makeBox({1, 1, 1}));
    Material grey;
    grey.baseColor = {0.7F, 0.7F, 0.7F, 1};
    paint_ = renderer_->createMaterial(grey);
  }

  FrameSettings scene(float shadowRadius) const {
    FrameSettings s = camera({5, 5, 6}, {0.5F, 0, 0.5F});
    s.directionToSun = {-1.0F, 0.7F, -0.3F};  // low sun from -x: long shadow towards +x
    s.shadowFocus = {0, 0, 0};
    s.shadowRadius = shadowRadius;
    return s;
  }

  Image draw(const FrameSettings& s) {
    return render(s, [&](Renderer& r) {
      r.drawMesh(ground_, paint_, glm::mat4(1));
      r.drawMesh(box_, paint_, glm::translate(glm::mat4(1), {0, 0.5F, 0}));
    });
  }

  MeshId ground_;
  MeshId box_;
  MaterialId paint_;
};

TEST_F(GlLighting, TheSunFacingTopIsBrighterThanTheSideFacingAway) {
  const FrameSettings s = scene(20.0F);
  const Image image = draw(s);
  const glm::ivec2 top = pixelOf(s, {0, 1, 0});
  const glm::ivec2 side = pixelOf(s, {0.5F, 0.5F, 0});  // the +x face, away from the sun
  EXPECT_GT(luma(image.at(top.x, top.y)), luma(image.at(side.x, side.y)) + 40)
      << show(image.at(top.x, top.y)) << " vs " << show(image.at(side.x, side.y));
}

TEST_F(GlLighting, TheBoxCastsAShadowAndOpenGroundHasNoAcne) {
  const FrameSettings s = scene(20.0F);
  const Image image = draw(s);
  const glm::ivec2 shaded = pixelOf(s, {1.2F, 0, 0});
  const glm::ivec2 open = pixelOf(s, {1.2F, 0, 2.5F});
  const int shadedLuma = luma(image.at(shaded.x, shaded.y));
  const int openLuma = luma(image.at(open.x, open.y));
  EXPECT_LT(shadedLuma + 30, openLuma) << "shadow " << shadedLuma << " open ground " << openLuma;

  // Sunlit flat ground is one even colour: acne would show as stripes of self-shadow.
  int lo = 255;
  int hi = 0;
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      const int l = luma(image.at(open.x + dx, open.y + dy));
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  }
  EXPECT_LE(hi - lo, 3);

  // The same spot with shadows switched off is as bright as open ground.
  const Image unshadowed = draw(scene(0.0F));
  EXPECT_NEAR(luma(unshadowed.at(shaded.x, shaded.y)), openLuma, 3);
}

// Programs built by the first frame that draws the world, or ahead of it, give the picture of
// programs built with the renderer, whatever the renderer was asked before.
TEST_F(GlLighting, WorldProgramsBuiltLaterDrawTheSamePicture) {
  const FrameSettings s = scene(20.0F);
  const Image builtFirst = draw(s);
  struct Case {
    const char* what;
    std::function<void(GlRenderer&)> before;
  };
  const Case cases[] = {
      {"the first frame draws the world", [](GlRenderer&) {}},
      {"after a frame without the world",
       [&](GlRenderer& r) {
         r.beginFrame(s);
         r.endFrame();
       }},
      {"asked to prepare ahead", [](GlRenderer& r) { r.prepareAhead(); }},
      {"warmed up behind frames without the world",
       [&](GlRenderer& r) {
         r.prepareAhead();
         for (int i = 0; i < 60; ++i) {
           r.beginFrame(s);
           r.endFrame();
         }
       }},
      {"after a step down the ladder and back",
       [](GlRenderer& r) {
         const RenderQuality was = r.quality();
         r.setQuality(RenderQuality::low);
         r.setQuality(was);
       }},
  };
  for (const Case& c : cases) {
    remakeWithProgramsLater();
    c.before(*renderer_);
    EXPECT_EQ(draw(s).pixels, builtFirst.pixels) << c.what;
  }
}

// A renderer started on a step builds only what that step draws with: the programs another step
// needs are built when it is stepped to, and give the picture of a renderer started there.
TEST_F(GlLighting, ASteppedToQualityDrawsAsOneStartedThere) {
  const FrameSettings s = scene(20.0F);
  struct Case {
    RenderQuality start;
    RenderQuality to;
    bool warmedUp;
  };
  const Case cases[] = {
      {RenderQuality::low, RenderQuality::high, true},
      {RenderQuality::low, RenderQuality::medium, true},
      {RenderQuality::low, RenderQuality::high, false},
      {RenderQuality::medium, RenderQuality::low, true},
      {RenderQuality::high, RenderQuality::low, false},
      // Programs a step has built and the next one draws with, but with other options.
      {RenderQuality::high, RenderQuality::medium, false},
      {RenderQuality::medium, RenderQuality::high, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(qualityName(c.start)) + " to " +
                             std::string(qualityName(c.to)) + (c.warmedUp ? ", warmed up" : "");
    remakeWithProgramsLater(c.to, false);
    const Image startedThere = draw(s);
    remakeWithProgramsLater(c.start);
    if (c.warmedUp) {
      renderer_->prepareAhead();
      for (int i = 0; i < 60; ++i) {
        renderer_->beginFrame(s);
        renderer_->endFrame();
      }
    }
    (void)draw(s);
    renderer_->setQuality(c.to);
    ASSERT_EQ(renderer_->quality(), c.to) << what;
    EXPECT_EQ(draw(s).pixels, startedThere.pixels) << what;
  }
}

// Every step of the ladder lights the box the same way round and keeps the ground even; the
// steps with shadows (Medium, High) still show the box's, and Low shows none.
TEST_F(GlLighting, EachQualityStepLightsTheSceneAndShadowsWhereItShould) {
  const FrameSettings s = scene(20.0F);
  for (RenderQuality q : {RenderQuality::low, RenderQuality::medium, RenderQuality::high}) {
    renderer_->setQuality(q);
    ASSERT_EQ(renderer_->quality(), q);
    const Image image = draw(s);
    ASSERT_EQ(image.width, s.viewportSize.x) << "the upscaled picture fills the window";
    const auto at = [&](glm::vec3 p) {
      const glm::ivec2 px = pixelOf(s, p);
      return luma(image.at(px.x, px.y));
    };
    const int open = at({1.2F, 0, 2.5F});
    EXPECT_GT(at({0, 1, 0}), at({0.5F, 0.5F, 0}) + 40) << qualityName(q);
    if (profileFor(q).shadowMapSize > 0) {
      EXPECT_LT(at({1.2F, 0, 0}) + 30, open) << qualityName(q) << ": the box's shadow";
    } else {
      EXPECT_NEAR(at({1.2F, 0, 0}), open, 3) << qualityName(q);
    }
    const glm::ivec2 o = pixelOf(s, {1.2F, 0, 2.5F});
    for (int d = -4; d <= 4; d += 2) {
      EXPECT_NEAR(luma(image.at(o.x + d, o.y + d)), open, 3) << qualityName(q) << ": even ground";
    }
  }
  renderer_->setQuality(RenderQuality::high);
}

TEST_F(GlLighting, TheSkyIsAGradientFromHorizonToZenith) {
  FrameSettings s = camera({0, 1.5F, 0}, {0, 4.0F, -10});  // looking up over the horizon
  s.drawSky = true;
  s.skyZenith = {0.1F, 0.3F, 0.9F};
  s.skyHorizon = {0.9F, 0.9F, 0.85F};
  s.fogColor = s.skyHorizon;
  s.directionToSun = {0, 0.3F, 1};  // behind the camera: no glow in the picture
  const Image image = render(s, [](Renderer&) {});
  const Rgba8 top = image.at(kWidth / 2, 1);
  const Rgba8 low = image.at(kWidth / 2, kHeight - 2);
  EXPECT_GT(top[2] - top[0], low[2] - low[0] + 30) << show(top) << " vs " << show(low);
  EXPECT_FALSE(near(top, clearPixel(), 10));
  // Smooth: every row at least as blue-leaning as the one below it.
  int previous = 1000;
  for (int y = 0; y < kHeight; y += 8) {
    const Rgba8 p = image.at(kWidth / 2, y);
    const int lean = int(p[2]) - int(p[0]);
    EXPECT_LE(lean, previous + 1) << "row " << y;
    previous = lean;
  }
}

TEST_F(GlLighting, AStaticBatchDrawsThreeHundredBoxesInAFewCallsAndLooksTheSame) {
  Material second;
  second.baseColor = {0.3F, 0.5F, 0.9F, 1};
  second.texture = TextureKind::concrete;
  const MaterialId blue = renderer_->createMaterial(second);
  std::vector<StaticBatchItem> items;
  for (int i = 0; i < 300; ++i) {
    const float x = float(i % 20) * 1.4F - 14.0F;
    const float z = float(i / 20) * 1.4F - 12.0F;  // NOLINT(bugprone-integer-division): rows
    const glm::mat4 at = glm::translate(glm::mat4(1), {x, 0.4F + 0.1F * float(i % 3), z}) *
                         glm::scale(glm::mat4(1), glm::vec3(0.8F + 0.1F * float(i % 4)));
    const glm::vec4 tint(0.6F + 0.4F * float(i % 2), 0.8F, 0.6F + 0.1F * float(i % 5), 1);
    items.push_back({box_, i % 7 == 0 ? blue : paint_, at, tint});
  }
  const FrameSettings s = [&] {
    FrameSettings f = camera({0, 14, 18}, {0, 0, -2});
    f.shadowRadius = 25.0F;
    return f;
  }();

  const Image oneByOne = render(s, [&](Renderer& r) {
    for (const StaticBatchItem& item : items)
      r.drawMesh(item.mesh, item.material, item.transform, item.tint);
  });
  const FrameStats separate = renderer_->lastFrameStats();
  const StaticBatchId batch = renderer_->buildStaticBatch(items);
  ASSERT_TRUE(batch.valid());
  const Image batched = render(s, [&](Renderer& r) { r.drawStaticBatch(batch); });
  const FrameStats merged = renderer_->lastFrameStats();

  EXPECT_GE(separate.drawCalls, 300U);
  EXPECT_LE(merged.drawCalls, 3U);         // two materials, one shadow draw
  EXPECT_EQ(merged.triangles, 300U * 12);  // drawn whole; the loose boxes off screen are culled
  EXPECT_LE(separate.triangles, merged.triangles);
  int differing = 0;
  for (std::size_t i = 0; i < batched.pixels.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(batched.pixels[i + c]) - int(oneByOne.pixels[i + c])) > 6) {
        ++differing;
        break;
      }
    }
  }
  // Tints are baked as bytes in the batch, so tiny rounding differences are expected.
  EXPECT_LT(differing, kWidth * kHeight / 200) << differing << " pixels differ";
}

// Layers of ground in one batch (a lawn under the map, a road sheet on it, paint on that), made
// lowest first: each pixel of ground is still shaded about once, not once per layer.
TEST_F(GlLighting, StackedGroundLayersAreShadedAboutOncePerPixel) {
  const auto layer = [&](TextureKind texture) {
    Material m;
    m.texture = texture;
    return renderer_->createMaterial(m);
  };
  const MaterialId lawn = layer(TextureKind::grass);
  const MaterialId road = layer(TextureKind::asphalt);
  const MaterialId paint = layer(TextureKind::roadLine);
  const MeshId wide = renderer_->createMesh(makePlane(200.0F, 200.0F));
  const StaticBatchItem items[] = {{wide, lawn, glm::mat4(1)},
                                   {ground_, road, glm::translate(glm::mat4(1), {0, 0.01F, 0})},
                                   {ground_, paint, glm::translate(glm::mat4(1), {0, 0.02F, 0})},
                                   {box_, paint_, glm::translate(glm::mat4(1), {0, 0.5F, 0})}};
  const StaticBatchId batch = renderer_->buildStaticBatch(items);
  ASSERT_TRUE(batch.valid());
  const FrameSettings s = camera({0, 6, 8}, {0, 0, 0});
  renderer_->countFill(true);
  for (int frame = 0; frame < 2; ++frame) {  // the count arrives a frame late
    (void)render(s, [&](Renderer& r) { r.drawStaticBatch(batch); });
  }
  const double perPixel = double(renderer_->lastFrameStats().worldSamples) / (kWidth * kHeight);
  EXPECT_GT(perPixel, 0.9) << "the ground fills the picture";
  EXPECT_LT(perPixel, 1.2) << "layers under the top one are hidden before they are shaded";
}

}  // namespace
}  // namespace qv::render

namespace qv::render {
namespace {

// A step change resamples the tile textures in use, so a material keeps its texture (not a
// deleted one) whichever way the step moves.
TEST_F(GlWorld, ATexturedQuadLooksTheSameAfterGoingDownToLowAndBack) {
  const MeshId plane = renderer_->createMesh(makePlane(6.0F, 4.0F));
  Material m;
  m.texture = TextureKind::checker;
  m.textureScale = 0.5F;
  m.unlit = true;
  const MaterialId checker = renderer_->createMaterial(m);
  const auto draw = [&](Renderer& r) { r.drawMesh(plane, checker, glm::mat4(1)); };
  const auto contrast = [](const Image& image) {
    int darkest = 255;
    int lightest = 0;
    for (int y = 45; y < 75; ++y) {
      for (int x = 45; x < 115; ++x) {
        darkest = std::min(darkest, int(luma(image.at(x, y))));
        lightest = std::max(lightest, int(luma(image.at(x, y))));
      }
    }
    return lightest - darkest;
  };
  const Image before = render(topDown(), draw);
  ASSERT_GT(contrast(before), 60) << "the checker is drawn";
  renderer_->setQuality(RenderQuality::low);
  EXPECT_GT(contrast(render(topDown(), draw)), 60) << "the checker is drawn at Low too";
  renderer_->setQuality(RenderQuality::high);
  const Image after = render(topDown(), draw);
  ASSERT_EQ(after.pixels.size(), before.pixels.size());
  int differing = 0;
  for (std::size_t i = 0; i < after.pixels.size(); ++i) {
    differing += std::abs(int(after.pixels[i]) - int(before.pixels[i])) > 2 ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace qv::render
