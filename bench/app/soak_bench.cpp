// Memory over many menu <-> mission cycles in one game process, drawn at 1280x720 with software
// GL (the renderer is what grew before: resources and caches that scenes leave behind).
//   SoakMenuMission: each iteration loads the main menu, runs its frames, loads Mission1 at a
//   level and runs its frames, as `load` in a script does. Counters, per cycle after the first
//   twenty (every level once, which fills caches and pools): heap_B_per_cycle, the growth of the
//   heap in use (glibc's mallinfo2, which sees through freed-but-kept pages), and
//   rss_kB_per_cycle, each the least-squares slope of a sample taken after every cycle.
// QV_SOAK_CYCLES sets the cycles measured (default 100). Run pinned: taskset -c 2,3.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/asset_paths.h"
#include "app/game_app.h"
#include "app/game_services.h"
#include "core/game_controller.h"
#include "core/process_statics.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace {

using namespace qv;

constexpr int kWarmUpCycles = 20;  // every level once
constexpr int kFramesPerScene = 20;

double heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

double residentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0.0;
      status >> kb;
      return kb;
    }
  }
  return 0.0;
}

double slope(const std::vector<double>& ys) {
  const auto n = static_cast<double>(ys.size());
  double sx = 0.0;
  double sy = 0.0;
  double sxx = 0.0;
  double sxy = 0.0;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    const auto x = static_cast<double>(i);
    sx += x;
    sy += ys[i];
    sxx += x * x;
    sxy += x * ys[i];
  }
  const double d = n * sxx - sx * sx;
  return d > 0.0 ? (n * sxy - sx * sy) / d : 0.0;
}

// The game's world and services as GameApp makes them, headless but drawing every frame.
class DrawnGame {
 public:
  DrawnGame() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    quorvale::resetProcessStatics();
    dir_ = std::filesystem::temp_directory_path() / ("qv_bench_soak_" + std::to_string(getpid()));
    app::Options options;
    options.headless = true;
    options.dataDir = (dir_ / "data").string();
    options.screenshot = (dir_ / "unused.png").string();  // asks for the renderer
    const app::AssetPaths paths = app::findAssetPaths("", QV_BUILD_DIR "/quorvale");
    app::registerAllComponents(registry_);
    world_ = std::make_unique<scene::World>(&registry_);
    services_ = std::make_unique<app::GameServices>(options, paths, *world_);
    app::useAssetPaths(world_->scenes(), paths);
    world_->scenes().setWaitForBackgroundReads(true);
    if (const auto errors = world_->scenes().readSceneList(); !errors.empty()) {
      error_ = errors.front();
    }
  }
  ~DrawnGame() {
    world_->destroyAllNodes();
    services_.reset();
    world_.reset();
    quorvale::resetProcessStatics();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  DrawnGame(const DrawnGame&) = delete;
  DrawnGame& operator=(const DrawnGame&) = delete;

  [[nodiscard]] std::string& error() { return error_; }

  // The menu, then a mission level; false (with error() set) when a scene did not come up.
  bool cycle(int level) {
    if (!show("Main_MenuS")) return false;
    auto& controller = quorvale::Game_Controller::Instance();
    controller.selected_Mission = 1;
    controller.selected_Level = level;
    controller.selected_vechicle = 0;
    return show("Mission1");
  }

 private:
  bool show(const std::string& scene) {
    world_->scenes().load(scene);
    for (int i = 0; i < kFramesPerScene; ++i) frame();
    if (world_->scenes().activeSceneName() == scene) return true;
    error_ = scene + " did not load";
    return false;
  }

  // As the windowed loop ends a frame: the picture is swapped and finished, so the driver's
  // queued drawing is not counted as the game's memory.
  void frame() {
    services_->beginFrame();
    world_->frame(1.0f / 60.0f);
    services_->endFrame(1.0 / 60.0);
    if (render::Window* window = services_->window()) {
      window->swapBuffers();
      glFinish();
    }
  }

  std::filesystem::path dir_;
  scene::TypeRegistry registry_;
  std::unique_ptr<scene::World> world_;
  std::unique_ptr<app::GameServices> services_;
  std::string error_;
};

void SoakMenuMission(benchmark::State& state) {
  DrawnGame game;
  if (!game.error().empty()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  // Levels in turn, so every level's scenery comes and goes.
  int level = 0;
  const auto nextLevel = [&level] { return level++ % 20 + 1; };
  for (int i = 0; i < kWarmUpCycles; ++i) {
    if (!game.cycle(nextLevel())) {
      state.SkipWithError(game.error().c_str());
      return;
    }
  }
  // One sample after every cycle, the mission up: the growth is their least-squares slope,
  // which a single swing of the heap between two samples does not tip.
  std::vector<double> heap;
  std::vector<double> rss;
  for (auto _ : state) {
    if (!game.cycle(nextLevel())) {
      state.SkipWithError(game.error().c_str());
      return;
    }
    heap.push_back(heapInUse());
    rss.push_back(residentKb());
  }
  state.counters["heap_B_per_cycle"] = slope(heap);
  state.counters["rss_kB_per_cycle"] = slope(rss);
  state.counters["heap_MB_end"] = heap.back() / (1024.0 * 1024.0);
  state.counters["rss_MB_end"] = rss.back() / 1024.0;
}

int soakCycles() {
  const char* text = std::getenv("QV_SOAK_CYCLES");
  const int cycles = text ? std::atoi(text) : 100;
  return cycles > 0 ? cycles : 100;
}

}  // namespace

BENCHMARK(SoakMenuMission)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(soakCycles());
