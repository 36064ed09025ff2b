/*
 * Checks that the null renderer validates and counts like a real one while producing no pixels.
 * The tests create resources, open a frame, draw and close it, then read the frame's statistics
 * and the running counts. Bad resources come back as invalid ids or false, and bad draws are
 * dropped without ending the frame. A frame whose settings are unusable does not open, so draws up
 * to the matching endFrame are ignored too.
 */
#include "platform/render/null_renderer.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/render/primitives.h"

namespace qv::render {
namespace {

// Gives every test a new renderer with one box and one default material. renderer_ has to be
// declared first: members are initialised in declaration order, and the two ids below come from
// calls on it.
class NullRendererTest : public ::testing::Test {
 protected:
  NullRenderer renderer_;
  MeshId box_ = renderer_.createMesh(makeBox({1, 1, 1}));
  MaterialId paint_ = renderer_.createMaterial(Material{});
};

TEST_F(NullRendererTest, AcceptsAFullFrameAndCountsIt) {
  const TextureId texture = renderer_.createTexture(Image(4, 4), TextureFilter::nearest);
  ASSERT_TRUE(texture.valid());
  // The new image has a different size from the first one; an update may resize the texture and
  // its id stays good.
  EXPECT_TRUE(renderer_.updateTexture(texture, Image(8, 2)));
  Material brick;
  brick.texture = TextureKind::brick;
  const MaterialId wall = renderer_.createMaterial(brick);
  const StaticBatchItem items[] = {{box_, wall, glm::mat4(1), glm::vec4(1)},
                                   {box_, paint_, glm::mat4(1), glm::vec4(1)}};
  const StaticBatchId batch = renderer_.buildStaticBatch(items);
  ASSERT_TRUE(batch.valid());

  renderer_.beginFrame(FrameSettings{});
  renderer_.drawMesh(box_, paint_, glm::mat4(1));
  renderer_.drawStaticBatch(batch);
  // The solid quad needs no texture and the second one does, so the overlay cannot draw both in
  // one call.
  const Quad2D quads[] = {Quad2D::solid({0, 0, 10, 10}, glm::vec4(1)),
                          Quad2D::textured({0, 0, 10, 10}, texture)};
  renderer_.drawQuads2D(quads);
  renderer_.endFrame();

  const FrameStats stats = renderer_.lastFrameStats();
  EXPECT_EQ(stats.meshesDrawn, 1U);
  EXPECT_EQ(stats.quads, 2U);
  EXPECT_EQ(stats.overlayDrawCalls, 2U);  // white then the texture
  // The two quads are left out: their four triangles would make it 40 instead of 36.
  EXPECT_EQ(stats.triangles, 12U * 3);    // one box drawn, two baked in the batch
  EXPECT_EQ(stats.rejected, 0U);
  EXPECT_EQ(renderer_.counts().frames, 1U);
  EXPECT_EQ(renderer_.counts().batchDraws, 1U);
  EXPECT_EQ(renderer_.counts().texturesUpdated, 1U);
  EXPECT_TRUE(renderer_.readPixels().empty());
}

TEST_F(NullRendererTest, RefusesWhatTheGlRendererRefuses) {
  log::CaptureSink sink;
  MeshData broken = makeBox({1, 1, 1});
  // 37 indices no longer make whole triangles.
  broken.indices.push_back(0);
  EXPECT_FALSE(renderer_.createMesh(broken).valid());
  Material bad;
  bad.textureScale = 0;
  EXPECT_FALSE(renderer_.createMaterial(bad).valid());
  Material missingTexture;
  missingTexture.customTexture = TextureId{77};
  EXPECT_FALSE(renderer_.createMaterial(missingTexture).valid());
  EXPECT_FALSE(renderer_.createTexture(Image(), TextureFilter::linear).valid());
  EXPECT_FALSE(renderer_.updateTexture(TextureId{5}, Image(2, 2)));
  const StaticBatchItem unknown{MeshId{99}, paint_, glm::mat4(1), glm::vec4(1)};
  EXPECT_FALSE(renderer_.buildStaticBatch({&unknown, 1}).valid());
  EXPECT_FALSE(renderer_.updateMaterial(MaterialId{42}, Material{}));
  // The id is live this time, so the refusal comes from the material's unknown texture: updates
  // pass the same check as creation.
  EXPECT_FALSE(renderer_.updateMaterial(paint_, missingTexture));
  Material strangeKind;
  strangeKind.texture = static_cast<TextureKind>(99);
  EXPECT_FALSE(renderer_.createMaterial(strangeKind).valid());
  // Nine calls were refused above, so at least nine messages are expected.
  EXPECT_GE(sink.size(), 9U);
}

TEST_F(NullRendererTest, DrawsWithUnknownIdsOrOutsideAFrameAreRejected) {
  log::CaptureSink sink;
  // This draw is logged but belongs to no frame, so it is missing from the rejected count below.
  renderer_.drawMesh(box_, paint_, glm::mat4(1));  // before any frame
  renderer_.beginFrame(FrameSettings{});
  renderer_.drawMesh(MeshId{99}, paint_, glm::mat4(1));
  renderer_.drawMesh(box_, MaterialId{99}, glm::mat4(1));
  renderer_.drawStaticBatch(StaticBatchId{3});
  const Quad2D ghost = Quad2D::textured({0, 0, 5, 5}, TextureId{8});
  renderer_.drawQuads2D({&ghost, 1});
  // A good draw after four bad ones still counts, so a rejection does not spoil the rest of the
  // frame.
  renderer_.drawMesh(box_, paint_, glm::mat4(1));
  renderer_.endFrame();
  renderer_.endFrame();  // no frame open
  const FrameStats stats = renderer_.lastFrameStats();
  // One each for the unknown mesh, material, batch and quad texture. The stray second endFrame
  // must not reset these figures.
  EXPECT_EQ(stats.rejected, 4U);
  EXPECT_EQ(stats.meshesDrawn, 1U);
  EXPECT_TRUE(sink.contains("outside beginFrame"));
  EXPECT_TRUE(sink.contains("endFrame without a frame"));
}

TEST_F(NullRendererTest, UnusableFrameSettingsOpenNoFrame) {
  log::CaptureSink sink;
  struct Case {
    const char* what;
    void (*spoil)(FrameSettings&);
  };
  const Case cases[] = {
      {"zero viewport",
       [](FrameSettings& s) {
         s.viewportSize = {0, 720};
       }},
      {"NaN view", [](FrameSettings& s) { s.view[1][1] = NAN; }},
      {"no sun", [](FrameSettings& s) { s.directionToSun = glm::vec3(0); }},
      {"fog backwards", [](FrameSettings& s) { s.fogEnd = s.fogStart; }},
      {"negative shadow radius", [](FrameSettings& s) { s.shadowRadius = -1; }},
  };
  for (const Case& c : cases) {
    FrameSettings settings;
    c.spoil(settings);
    EXPECT_NE(describeFrameProblem(settings), "") << c.what;
    // The renderer is shared by all the cases, so the count is compared with its value just before
    // each one.
    const auto frames = renderer_.counts().frames;
    renderer_.beginFrame(settings);
    renderer_.drawMesh(box_, paint_, glm::mat4(1));
    renderer_.endFrame();
    EXPECT_EQ(renderer_.counts().frames, frames) << c.what;
    // The mesh and material are valid, so the draw can only be refused because beginFrame opened
    // nothing.
    EXPECT_EQ(renderer_.counts().meshDraws, 0U) << c.what;
  }
}

TEST_F(NullRendererTest, DestroyedResourcesAreGoneAndTheirIdsStayDead) {
  const TextureId texture = renderer_.createTexture(Image(2, 2), TextureFilter::linear);
  renderer_.destroyMesh(box_);
  renderer_.destroyTexture(texture);
  renderer_.destroyTexture(texture);  // twice is harmless
  // The fixture's box was the only mesh, so none are left.
  EXPECT_EQ(renderer_.liveMeshes(), 0U);
  EXPECT_EQ(renderer_.liveTextures(), 0U);
  const MeshId again = renderer_.createMesh(makeBox({1, 1, 1}));
  // Ids are not reused after a destroy; otherwise an old handle would silently draw whatever took
  // its place.
  EXPECT_NE(again, box_);  // a stale id never finds the new mesh
}

}  // namespace
}  // namespace qv::render
