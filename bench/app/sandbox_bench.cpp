// Frames of the Sandbox scene through the game's own services: with software GL at two window
// sizes (drawing included), and headless without pictures (logic, UI layout, audio, no GL).
// Run pinned to two cores as well: taskset -c 0,1 build/bench/bench_sandbox

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/asset_paths.h"
#include "app/game_app.h"
#include "app/game_services.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"

namespace {

using namespace qv;

void runSandbox(benchmark::State& state, int width, int height, bool pictures) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto dir = std::filesystem::temp_directory_path() / "qv_bench_sandbox";
  app::Options options;
  options.headless = true;
  options.dataDir = (dir / "data").string();
  options.width = width;
  options.height = height;
  if (pictures) options.screenshot = (dir / "unused.png").string();
  const app::AssetPaths paths = app::findAssetPaths("", QV_BUILD_DIR "/quorvale");
  scene::TypeRegistry registry;
  app::registerAllComponents(registry);
  scene::World world(&registry);
  {
    app::GameServices services(options, paths, world);
    world.scenes().setAssetRoot(paths.scenes);
    if (!world.scenes().loadNow("Sandbox").empty()) {
      state.SkipWithError("the Sandbox scene did not load");
      return;
    }
    for (int i = 0; i < 5; ++i) world.frame(1.0f / 60.0f);  // textures and batches are built
    for (auto _ : state) {
      services.beginFrame();
      world.frame(1.0f / 60.0f);
      services.endFrame(1.0 / 60.0);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    world.destroyAllNodes();
  }
  std::filesystem::remove_all(dir);
}

void SandboxRendered1280x720(benchmark::State& s) {
  runSandbox(s, 1280, 720, true);
}
void SandboxRendered1920x1080(benchmark::State& s) {
  runSandbox(s, 1920, 1080, true);
}
void SandboxHeadless(benchmark::State& s) {
  runSandbox(s, 1280, 720, false);
}

BENCHMARK(SandboxRendered1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SandboxRendered1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SandboxHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
