// Memory over many menu <-> mission cycles in one game process, drawn at 1280x720 with software
// GL (the renderer is what grew before: resources and caches that scenes leave behind).
//   SoakMenuMission: each iteration loads the main menu, runs its frames, loads Mission1 at a
//   level and runs its frames, as `load` in a script does. Counters, per cycle after the first
//   twenty (every level once, which fills caches and pools): heap_B_per_cycle, the growth of the
//   heap in use (glibc's mallinfo2, which sees through freed-but-kept pages), and
//   rss_kB_per_cycle, each the least-squares slope of a sample taken after every cycle.
// QV_SOAK_CYCLES sets the cycles measured (default 100). Run pinned: taskset -c 2,3.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/bench_game.h"
#include "platform/scene/scene_manager.h"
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

// The game headless but drawing every frame, the menu and a mission level in turn.
class DrawnGame {
 public:
  DrawnGame() : game_(setup()) {}

  [[nodiscard]] const std::string& error() const { return error_.empty() ? game_.error() : error_; }

  // The menu, then a mission level; false (with error() set) when a scene did not come up.
  bool cycle(int level) {
    if (!show("Main_MenuS")) return false;
    bench::BenchGame::choose(level, 0);
    return show("Mission1");
  }

 private:
  static bench::BenchGameSetup setup() {
    bench::BenchGameSetup setup;
    setup.name = "soak";
    setup.pictures = true;
    setup.waitForBackgroundReads = true;
    return setup;
  }

  bool show(const std::string& scene) {
    game_.world().scenes().load(scene);
    for (int i = 0; i < kFramesPerScene; ++i) game_.frame(1.0f / 60.0f);
    if (game_.world().scenes().activeSceneName() == scene) return true;
    error_ = scene + " did not load";
    return false;
  }

  bench::BenchGame game_;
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
