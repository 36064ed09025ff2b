// Renders the showcase parking scene, saves it as render_demo.png in the build folder, and
// checks that the picture has the parts it is made of.

#include <gtest/gtest.h>

#include "platform/render/gl_fixture.h"
#include "platform/render/showcase_scene.h"

namespace qv::render {
namespace {

using testing::luma;
using testing::show;

TEST(Showcase, RendersTheDemoSceneAndSavesIt) {
  testing::useHeadlessDrivers();
  WindowConfig config;
  config.width = 1280;
  config.height = 720;
  config.hidden = true;
  config.vsync = false;
  config.msaaSamples = 4;  // as on a phone, where multisampling is nearly free
  std::string error;
  auto window = Window::create(config, &error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = GlRenderer::create(*window, {}, &error);
  ASSERT_NE(renderer, nullptr) << error;
  const ShowcaseScene scene(*renderer);
  ASSERT_TRUE(scene.ready());
  const glm::ivec2 size = window->drawableSize();
  scene.drawFrame(*renderer, size);
  const Image image = renderer->readPixels();
  ASSERT_EQ(image.width, size.x);
  EXPECT_TRUE(savePng(std::string(QV_BUILD_DIR) + "/render_demo.png", image));

  const FrameStats stats = renderer->lastFrameStats();
  EXPECT_EQ(stats.rejected, 0U);
  EXPECT_LT(stats.drawCalls, 80U) << "the static scenery should be batched";

  const Rgba8 sky = image.at(size.x / 2, 4);
  EXPECT_GT(sky[2], sky[0] + 20) << "sky at the top: " << show(sky);
  const Rgba8 timerPanel = image.at(30, 26);  // a dark see-through panel over the bright sky
  EXPECT_LT(luma(timerPanel) + 60, luma(sky)) << show(timerPanel) << " vs sky " << show(sky);
  // Lots of different colours: a real scene, not a blank or a single flat fill.
  std::vector<bool> seen(4096, false);
  int distinct = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    const int key =
        (image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 | image.pixels[i + 2] >> 4;
    if (!seen[static_cast<std::size_t>(key)]) {
      seen[static_cast<std::size_t>(key)] = true;
      ++distinct;
    }
  }
  EXPECT_GT(distinct, 300);
}

}  // namespace
}  // namespace qv::render
