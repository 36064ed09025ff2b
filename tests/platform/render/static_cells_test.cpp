// The render system's static scenery: merged per cell of the ground, and, with a build budget,
// built over several frames behind a cover instead of in one long frame.

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quad2d.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace qv::render {
namespace {

class StaticCells : public testing::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    system_ = std::make_unique<RenderSystem>(world_, renderer_.get());
    world_.setService<RenderSystem>(system_.get());
    system_->setViewport({kWidth, kHeight}, {kWidth, kHeight});
    // A row of boxes 300 m long under one batch root: eight cells of the ground.
    city_ = &world_.createNode("City");
    city_->addComponent<StaticBatchRoot>();
    for (int i = 0; i < 60; ++i) {
      scene::Node& n = world_.createNode("Box" + std::to_string(i));
      n.setParent(city_);
      n.setPosition({static_cast<float>(i) * 5.0f, 0.5f, 0.0f});
      addStatic(n);
    }
  }
  // A scene sets the flag before the component is created; here it is registered again.
  void addStatic(scene::Node& node) {
    auto& mesh = node.addComponent<MeshRenderer>();
    system_->remove(mesh);
    mesh.isStatic = true;
    system_->add(mesh);
  }
  void TearDown() override {
    world_.destroyAllNodes();
    world_.setService<RenderSystem>(nullptr);
    system_.reset();
    GlFixture::TearDown();
  }

  scene::World world_;
  std::unique_ptr<RenderSystem> system_;
  scene::Node* city_ = nullptr;
};

TEST_F(StaticCells, ABudgetSpreadsTheBuildOverCoveredFramesAndEndsWithTheSameScenery) {
  system_->setBuildBudget(1e-6);  // one step a frame
  int covered = 0;
  system_->render();
  while (system_->building() && covered < 1000) {
    EXPECT_EQ(system_->lastStats().overlayDrawCalls, 1U) << "a covered frame draws the cover";
    ++covered;
    system_->render();
  }
  EXPECT_GT(covered, 3) << "the build took several frames";
  EXPECT_LT(covered, 100) << "each frame made progress";
  EXPECT_FALSE(system_->building());
  const FrameStats sliced = system_->lastStats();

  system_->setBuildBudget(0.0);
  scene::Node& extra = world_.createNode("Extra");
  extra.setParent(city_);
  extra.setPosition({1.0f, 0.5f, 2.0f});
  addStatic(extra);  // its batch is built at once
  system_->render();
  EXPECT_FALSE(system_->building());
  EXPECT_EQ(system_->lastStats().drawCalls, sliced.drawCalls) << "the new box is in a built cell";
}

// With a budget the frame after the last piece is still covered (it meets the world's draws
// with the pixels cut away); the next frame shows the whole world, as every later frame does.
TEST_F(StaticCells, AfterABuildInPiecesOneMoreCoveredFrameThenTheWholeWorld) {
  const auto centre = [](const Image& image) {
    return image.at(image.width / 2, image.height / 2);
  };
  system_->setBuildBudget(1e-6);
  int covered = 0;
  system_->render();
  Image cover;
  while (system_->building() && covered < 1000) {
    cover = renderer_->readPixels();
    ++covered;
    system_->render();
  }
  ASSERT_GT(covered, 1);
  const Image first = renderer_->readPixels();
  system_->render();
  EXPECT_EQ(first.pixels, renderer_->readPixels().pixels) << "the first frame shown is whole";
  EXPECT_NE(centre(cover), centre(first)) << "the last covered frame shows the cover";
}

// A screen that hides the world (a loading screen, the splash) asks for a cover each frame:
// that frame draws the UI and nothing of the world, and the next frame not asked for draws the
// world again.
TEST_F(StaticCells, ACoverAskedForHidesTheWorldForThatFrameOnly) {
  int overlays = 0;
  system_->setOverlay([&](Renderer& r) {
    ++overlays;
    const Quad2D backdrop = Quad2D::solid({0, 0, kWidth, kHeight}, glm::vec4(0, 0, 1, 1));
    r.drawQuads2D({&backdrop, 1});
  });
  system_->render();
  const auto worldDraws = [&] {
    return system_->lastStats().drawCalls - system_->lastStats().overlayDrawCalls;
  };
  ASSERT_GT(worldDraws(), 0U);
  struct Case {
    bool covered;
    bool worldDrawn;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, false}}) {
    overlays = 0;
    if (c.covered) system_->coverWorldThisFrame();
    system_->render();
    EXPECT_EQ(worldDraws() > 0, c.worldDrawn) << "covered " << c.covered;
    EXPECT_EQ(overlays, 1) << "the UI is drawn either way";
  }
}

}  // namespace
}  // namespace qv::render
