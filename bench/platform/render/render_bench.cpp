// Frame rates on the offscreen driver: the showcase scene at phone-like and desktop sizes,
// and what 500 UI quads add to a frame.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "platform/log/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/quad_batcher.h"
#include "platform/render/showcase_scene.h"
#include "platform/render/window.h"

namespace qv::render {
namespace {

constexpr int kWarmUpFrames = 5;

struct Device {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
};

Device openDevice(benchmark::State& state, int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  log::setStderrLevel(log::Level::warning);
  WindowConfig config;
  config.width = width;
  config.height = height;
  config.hidden = true;
  config.vsync = false;
  Device d;
  std::string error;
  d.window = Window::create(config, &error);
  if (d.window) d.renderer = GlRenderer::create(*d.window, {}, &error);
  if (!d.renderer) state.SkipWithError(error.c_str());
  return d;
}

// The frame is finished when the driver says so; llvmpipe otherwise keeps drawing after
// endFrame returns.
void finishFrame(Device& d) {
  glFinish();
  d.window->swapBuffers();
}

void BM_ShowcaseFrame(benchmark::State& state) {
  Device d = openDevice(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!d.renderer) return;
  const ShowcaseScene scene(*d.renderer);
  const glm::ivec2 viewport = d.window->drawableSize();
  // llvmpipe compiles each shader variant on its first use; keep that out of the timing.
  for (int i = 0; i < kWarmUpFrames; ++i) {
    scene.drawFrame(*d.renderer, viewport);
    finishFrame(d);
  }
  for (auto _ : state) {
    scene.drawFrame(*d.renderer, viewport);
    finishFrame(d);
  }
  const FrameStats stats = d.renderer->lastFrameStats();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_ShowcaseFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::vector<Quad2D> manyQuads(int count) {
  std::vector<Quad2D> quads;
  for (int i = 0; i < count; ++i) {
    Quad2D q = Quad2D::verticalGradient({float(i % 25) * 50.0F, float(i / 25) * 34.0F, 44, 28},
                                        {0.2F, 0.4F, 0.9F, 0.9F}, {0.1F, 0.1F, 0.3F, 0.9F});
    if (i % 5 == 0) q.rotation = 0.3F;
    if (i % 7 == 0) q.clip = Rect{0, 0, 640, 720};
    quads.push_back(q);
  }
  return quads;
}

// A frame with no 3D and no sky, with `range(0)` quads; compare 0 with 500 for their cost.
void BM_OverlayFrame(benchmark::State& state) {
  Device d = openDevice(state, 1280, 720);
  if (!d.renderer) return;
  const std::vector<Quad2D> quads = manyQuads(static_cast<int>(state.range(0)));
  FrameSettings s;
  s.viewportSize = d.window->drawableSize();
  s.drawSky = false;
  s.shadowRadius = 0;
  for (int i = 0; i <= kWarmUpFrames; ++i) {
    d.renderer->beginFrame(s);
    d.renderer->drawQuads2D(quads);
    d.renderer->endFrame();
    finishFrame(d);
  }
  for (auto _ : state) {
    d.renderer->beginFrame(s);
    d.renderer->drawQuads2D(quads);
    d.renderer->endFrame();
    finishFrame(d);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OverlayFrame)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The CPU side alone: turning 500 quads into overlay vertices.
void BM_BatchQuadsOnCpu(benchmark::State& state) {
  const std::vector<Quad2D> quads = manyQuads(500);
  OverlayGeometry out;
  for (auto _ : state) {
    out.clear();
    appendQuads(quads, {}, out);
    benchmark::DoNotOptimize(out.vertices.data());
  }
}
BENCHMARK(BM_BatchQuadsOnCpu)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv::render
