#pragma once
// A hidden offscreen window with a GL renderer, and helpers to look at the pictures it makes.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"

namespace qv::render::testing {

inline void useHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline int luma(const Rgba8& p) {
  return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

inline bool near(const Rgba8& a, const Rgba8& b, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
  }
  return true;
}

inline std::string show(const Rgba8& p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
         std::to_string(p[3]);
}

// The clear colour the fixture's camera() asks for, as bytes.
inline Rgba8 clearPixel() {
  return {26, 51, 77, 255};
}

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    useHeadlessDrivers();
    WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    window_ = Window::create(config, &error);
    ASSERT_NE(window_, nullptr) << error;
    GlRendererOptions options;
    options.shadowMapSize = 1024;
    renderer_ = GlRenderer::create(*window_, options, &error);
    ASSERT_NE(renderer_, nullptr) << error;
  }

  void TearDown() override {
    renderer_.reset();
    window_.reset();
  }

  // A camera at `eye` looking at `target`, no sky, no fog, a plain clear colour.
  FrameSettings camera(const glm::vec3& eye, const glm::vec3& target) const {
    FrameSettings s;
    s.viewportSize = window_->drawableSize();
    s.view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
    s.projection = glm::perspective(
        glm::radians(50.0F), float(s.viewportSize.x) / float(s.viewportSize.y), 0.1F, 200.0F);
    s.drawSky = false;
    s.fogStart = 1000.0F;
    s.fogEnd = 2000.0F;
    s.clearColor = {0.1F, 0.2F, 0.3F, 1.0F};
    return s;
  }

  // Where a world point lands in the picture (top-left origin).
  static glm::ivec2 pixelOf(const FrameSettings& s, const glm::vec3& world) {
    const glm::vec4 clip = s.projection * s.view * glm::vec4(world, 1.0F);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5F + 0.5F) * float(s.viewportSize.x)),
            static_cast<int>((0.5F - ndc.y * 0.5F) * float(s.viewportSize.y))};
  }

  template <typename Draw>
  Image render(const FrameSettings& settings, Draw&& draw) {
    renderer_->beginFrame(settings);
    draw(*renderer_);
    renderer_->endFrame();
    return renderer_->readPixels();
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace qv::render::testing
