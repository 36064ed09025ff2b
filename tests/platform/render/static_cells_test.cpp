// The render system's static scenery: merged per cell of the ground, and, with a build budget,
// built over several frames behind a cover instead of in one long frame.

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl_fixture.h"
#include "platform/render/mesh_renderer.h"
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

}  // namespace
}  // namespace qv::render
