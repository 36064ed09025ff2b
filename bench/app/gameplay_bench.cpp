// A mission scene as the player meets it, through the game's own services: Mission1 with a level
// set up and the player's car placed (as `quorvale --scene Mission1 --level 18 --vehicle 0`).
//   - frames while the car shuttles forward and back on the pad keys, headless (logic,
//     physics, UI, audio, no GL) and drawn at 1280x720 with software GL (and at 320x180,
//     where what a frame costs whatever its size stands out);
//   - headless frames of every mission in a plain level (1), the dog's level (18) and the
//     traffic level (20): MissionFramesHeadless/MISSION/LEVEL, microseconds a 60 Hz frame;
//   - the background load from the main menu: menu frames go on while the mission is read on
//     the other thread, then it is swapped in; wall time until the mission ran its first frame,
//     and the longest frame on the way (also as a player's window loads, for each mission, at
//     High and at Low), beside a mission frame once the load is over;
//   - the splash handing over to the main menu as a player's window does it.
// Run pinned to two cores as well: taskset -c 0,1 build/bench/bench_gameplay

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <glm/vec2.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "app/bench_game.h"
#include "app/game_services.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

constexpr const char* kMenu = "Main_MenuS";
// Level 18 has the most kinds of things in it: hurdles, bay triggers and an animal with a
// navigation agent (a kinematic body).
constexpr int kLevel = 18;
constexpr int kVehicle = 0;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// 1200 frames are 20 s of game time, inside level 18's 30 s countdown: the level never ends
// (and freezes the game) while frames are measured.
constexpr int kDriveFrames = 1200;

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of every thread of the process (the game's and software GL's), milliseconds.
// On a machine shared with other work the wall time of a frame swings with their load; the
// work the frame itself needed does not.
double processCpuMillis() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

using Game = bench::BenchGame;

// `headlessRules`: the game's own headless run, which takes the walkable ground in at a set
// frame so the same inputs give the same frames; otherwise the player's, which never waits.
bench::BenchGameSetup gameSetup(bool pictures, bool headlessRules = false) {
  bench::BenchGameSetup setup;
  setup.name = "gameplay";
  setup.pictures = pictures;
  setup.takeNavBuildsAfterFrames = headlessRules ? 6 : 0;
  return setup;
}

// The player's thumb on the pad keys: gas for 1.5 s, let go, brake (which backs the car up
// once it stands) for 1.5 s, let go; the car shuttles back and forth and physics has work.
class PedalCycle {
 public:
  explicit PedalCycle(app::GameServices& services) : services_(services) {}
  ~PedalCycle() {
    hold(gas_, "Up", false);
    hold(brake_, "Down", false);
  }
  PedalCycle(const PedalCycle&) = delete;
  PedalCycle& operator=(const PedalCycle&) = delete;

  void step(int frame) {
    const int phase = frame % 240;
    hold(gas_, "Up", phase < 90);
    hold(brake_, "Down", phase >= 120 && phase < 210);
  }

 private:
  void hold(bool& held, const char* key, bool down) {
    if (held == down) return;
    services_.scriptKey(key, down);
    held = down;
  }

  app::GameServices& services_;
  bool gas_ = false;
  bool brake_ = false;
};

std::string startMission(Game& game, int mission = 1, int level = kLevel) {
  if (!game.error().empty()) return game.error();
  Game::choose(level, kVehicle, mission);
  return game.loadNow("Mission" + std::to_string(mission));
}

// After the mission's first frame: the chosen level is the one shown.
bool levelShown(Game& game, int level = kLevel) {
  const scene::Node* node = game.world().find("/Levels/Level" + std::to_string(level));
  return node && node->shownInHierarchy();
}

vehicle::VehicleController* playerCar(Game& game) {
  scene::Node* node = game.world().find("/Vehicles/Vehicle" + std::to_string(kVehicle));
  return node ? node->getComponent<vehicle::VehicleController>() : nullptr;
}

bool levelEnded(Game& game) {
  const scene::Node* failed = game.world().find("/HUD/Failed");
  const scene::Node* complete = game.world().find("/HUD/Complete");
  return (failed && failed->shownInHierarchy()) || (complete && complete->shownInHierarchy());
}

void runMissionFrames(benchmark::State& state, bool pictures,
                      std::optional<render::RenderQuality> quality = std::nullopt,
                      glm::ivec2 size = {1280, 720}) {
  bench::BenchGameSetup setup = gameSetup(pictures);
  setup.width = size.x;
  setup.height = size.y;
  Game game(setup);
  if (quality) {
    render::Renderer* renderer = game.world().service<render::RenderSystem>()->renderer();
    if (!renderer) {
      state.SkipWithError("no renderer");
      return;
    }
    renderer->setQuality(*quality);
    renderer->countFill(true);
    state.SetLabel(std::string(render::qualityName(*quality)));
  }
  if (const std::string e = startMission(game); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  vehicle::VehicleController* car = playerCar(game);
  if (!car) {
    state.SkipWithError("the mission has no player car");
    return;
  }
  for (int i = 0; i < 5; ++i) game.frame(kFrameSeconds);  // level set up, batches built
  if (!levelShown(game)) {
    state.SkipWithError("the chosen level was not set up");
    return;
  }
  PedalCycle pedals(game.services());
  float topKmh = 0.0f;
  int frame = 0;
  const double cpuStart = processCpuMillis();
  for (auto _ : state) {
    pedals.step(frame++);
    game.frame(kFrameSeconds);
    topKmh = std::max(topKmh, std::abs(car->speedKmh()));
  }
  state.counters["cpu_ms_all_threads"] =
      (processCpuMillis() - cpuStart) / static_cast<double>(std::max<std::int64_t>(1, frame));
  if (levelEnded(game)) state.SkipWithError("the level ended while frames were measured");
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["top_kmh"] = topKmh;
  if (pictures) {
    const render::FrameStats& stats = game.world().service<render::RenderSystem>()->lastStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["shadow_draws"] = stats.shadowDrawCalls;
    state.counters["mesh_draws"] = stats.meshesDrawn;  // moving things; the rest is scenery
    state.counters["overlay_draws"] = stats.overlayDrawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    // How many times each window pixel was shaded by the world (overdraw), on the last frame.
    if (quality)
      state.counters["world_fill"] = static_cast<double>(stats.worldSamples) / (1280.0 * 720.0);
  }
}

// Headless frames of one level of one mission while the car shuttles on the pad keys. The
// frames after the level was set up are timed; the longest of the first ten (the dog's walkable
// ground taken in, as headless runs do, and the traffic set out) apart from the rest.
void runLevelFrames(benchmark::State& state) {
  const int mission = static_cast<int>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  Game game(gameSetup(false, true));
  if (const std::string e = startMission(game, mission, level); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  double setupFrameMs = 0.0;  // the longest of the first frames, while the level is set up
  for (int i = 0; i < 10; ++i) {
    const Clock::time_point start = Clock::now();
    game.frame(kFrameSeconds);
    setupFrameMs = std::max(setupFrameMs, millisSince(start));
  }
  if (!levelShown(game, level)) {
    state.SkipWithError("the chosen level was not set up");
    return;
  }
  PedalCycle pedals(game.services());
  int frame = 0;
  for (auto _ : state) {
    pedals.step(frame++);
    game.frame(kFrameSeconds);
  }
  if (levelEnded(game)) state.SkipWithError("the level ended while frames were measured");
  state.counters["setup_frame_ms"] = setupFrameMs;
  // Game seconds per wall second: 60 Hz frames over the time they took.
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate);
}

struct LoadTiming {
  double loadMs = 0.0;
  double readMs = 0.0;  // until the other thread had read the file
  double longestFrameMs = 0.0;
  double firstMissionFrameMs = 0.0;    // the frame after the swap: the level's own setting up
  double settledMissionFrameMs = 0.0;  // a mission frame once the load is over, for comparison
  int frames = 0;
  std::string error;
};

// Frames go on with the time they really took, as in the windowed loop, from the request until
// the mission has run its first frame (level set up, car placed, first picture drawn).
LoadTiming timeBackgroundLoad(Game& game, const std::string& mission) {
  LoadTiming out;
  const Clock::time_point start = Clock::now();
  const auto job = game.world().scenes().loadInBackground(mission);
  float dt = kFrameSeconds;
  bool live = false;
  const render::RenderSystem* drawing = game.world().service<render::RenderSystem>();
  // With a build budget the mission's scenery is built over several covered frames: the load
  // ends with the first frame that shows the mission.
  bool covered = false;
  while (!live || covered) {
    live = live || job->done();  // the frame after the swap is the mission's first
    const Clock::time_point frameStart = Clock::now();
    game.frame(dt);
    const double ms = millisSince(frameStart);
    out.longestFrameMs = std::max(out.longestFrameMs, ms);
    covered = live && drawing->building();
    if (live) out.firstMissionFrameMs = std::max(out.firstMissionFrameMs, ms);
    dt = static_cast<float>(ms / 1000.0);
    ++out.frames;
    if (out.readMs == 0.0 && job->progress() > 0.0f) out.readMs = millisSince(start);
  }
  out.loadMs = millisSince(start);
  // What a mission frame costs at this step anyway: frames 10 to 20 after the load.
  constexpr int kSettleFrames = 10;
  constexpr int kSettledFrames = 10;
  for (int i = 0; i < kSettleFrames + kSettledFrames; ++i) {
    const Clock::time_point frameStart = Clock::now();
    game.frame(kFrameSeconds);
    if (i >= kSettleFrames) out.settledMissionFrameMs += millisSince(frameStart) / kSettledFrames;
  }
  if (job->failed() || game.world().scenes().activeSceneName() != mission || !levelShown(game)) {
    out.error = "the mission scene did not load in the background";
  }
  return out;
}

// `playersWindow`: loads as a player's window does them (GameServices::loadAsAPlayersWindow).
// `quality`: a fixed step of the ladder instead of the scripted runs' High.
void runBackgroundLoad(benchmark::State& state, bool pictures, bool playersWindow = false,
                       int mission = 1, std::optional<render::GraphicsChoice> quality = {}) {
  Game game(gameSetup(pictures));
  if (playersWindow) game.services().loadAsAPlayersWindow();
  if (quality) game.world().service<render::RenderSystem>()->setGraphicsChoice(*quality);
  if (!game.error().empty()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  Game::choose(kLevel, kVehicle, mission);
  double loadMs = 0.0;
  double readMs = 0.0;
  double longestMs = 0.0;
  double firstFrameMs = 0.0;
  double settledMs = 0.0;
  int frames = 0;
  for (auto _ : state) {
    if (const std::string e = game.loadNow(kMenu); !e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
    for (int i = 0; i < 30; ++i) game.frame(kFrameSeconds);  // the menu is up and drawn
    const LoadTiming t = timeBackgroundLoad(game, "Mission" + std::to_string(mission));
    if (!t.error.empty()) {
      state.SkipWithError(t.error.c_str());
      return;
    }
    state.SetIterationTime(t.loadMs / 1000.0);
    loadMs += t.loadMs;
    readMs += t.readMs;
    longestMs = std::max(longestMs, t.longestFrameMs);
    firstFrameMs += t.firstMissionFrameMs;
    settledMs += t.settledMissionFrameMs;
    frames += t.frames;
  }
  using C = benchmark::Counter;
  state.counters["load_ms"] = C(loadMs, C::kAvgIterations);
  state.counters["read_ms"] = C(readMs, C::kAvgIterations);
  state.counters["longest_frame_ms"] = longestMs;  // the worst over all loads
  state.counters["first_mission_frame_ms"] = C(firstFrameMs, C::kAvgIterations);
  state.counters["settled_mission_frame_ms"] = C(settledMs, C::kAvgIterations);
  state.counters["frames_during_load"] = C(static_cast<double>(frames), C::kAvgIterations);
}

void GameplayHeadless(benchmark::State& s) {
  runMissionFrames(s, false);
}
void GameplayRendered1280x720(benchmark::State& s) {
  runMissionFrames(s, true);
}
// The quality ladder: each step fixed for the whole run.
void GameplayRenderedLadder1280x720(benchmark::State& s) {
  runMissionFrames(s, true, static_cast<render::RenderQuality>(s.range(0)));
}
// The same ladder in a tiny window, where pixels cost next to nothing: what every drawn frame
// pays whatever its size (submitting draws, the driver's set-up per draw, vertices, the main
// thread's own work).
void GameplayRenderedLadder320x180(benchmark::State& s) {
  runMissionFrames(s, true, static_cast<render::RenderQuality>(s.range(0)), {320, 180});
}
void LoadMissionHeadless(benchmark::State& s) {
  runBackgroundLoad(s, false);
}
void LoadMissionRendered1280x720(benchmark::State& s) {
  runBackgroundLoad(s, true);
}
// As a player's window does it: the scenery built a few cells a frame behind a cover, the
// surface pictures made ahead, sprites in the background, the swap over two frames. By mission.
void LoadMissionRenderedSliced1280x720(benchmark::State& s) {
  runBackgroundLoad(s, true, true, static_cast<int>(s.range(0)));
}
// The same on Low, the step a player's window starts on with two cores of software GL.
void LoadMissionRenderedSlicedLow1280x720(benchmark::State& s) {
  runBackgroundLoad(s, true, true, static_cast<int>(s.range(0)), render::GraphicsChoice::low);
}

// The splash handing over to the main menu as a player's window does it: wall time from the
// frame that asks for the menu until the menu's first frame is drawn, the longest frame from
// the ask to the tenth menu frame, and for comparison a menu frame once it has settled (frames
// 30 to 60: drawing, not loading).
void SplashToMenuRendered1280x720(benchmark::State& state) {
  Game game(gameSetup(true));
  game.services().loadAsAPlayersWindow();
  if (!game.error().empty()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  constexpr int kHandOverFrames = 10;
  constexpr int kSettledFrom = 30;
  constexpr int kMenuFrames = 60;
  double handOverMs = 0.0;
  double longestMs = 0.0;
  double settledMs = 0.0;
  for (auto _ : state) {
    if (const std::string e = game.loadNow("Splash"); !e.empty()) {
      state.SkipWithError(e.c_str());
      return;
    }
    game.frame(kFrameSeconds);  // the splash's first frame: the start, measured elsewhere
    std::optional<Clock::time_point> asked;
    std::optional<double> firstMenuMs;
    int menuFrames = 0;
    float dt = kFrameSeconds;
    for (int frames = 0; menuFrames < kMenuFrames && frames < 100000; ++frames) {
      const Clock::time_point frameStart = Clock::now();
      game.frame(dt);
      const double ms = millisSince(frameStart);
      dt = static_cast<float>(ms / 1000.0);
      if (!asked && game.world().scenes().loadPending()) asked = frameStart;
      if (game.world().scenes().activeSceneName() == kMenu) ++menuFrames;
      if (asked && menuFrames <= kHandOverFrames) longestMs = std::max(longestMs, ms);
      if (menuFrames == 1 && !firstMenuMs) firstMenuMs = millisSince(*asked);
      if (menuFrames > kSettledFrom) settledMs += ms / (kMenuFrames - kSettledFrom);
    }
    if (!asked || !firstMenuMs || menuFrames < kMenuFrames) {
      state.SkipWithError("the splash did not hand over to the menu");
      return;
    }
    state.SetIterationTime(*firstMenuMs / 1000.0);
    handOverMs += *firstMenuMs;
  }
  using C = benchmark::Counter;
  state.counters["hand_over_ms"] = C(handOverMs, C::kAvgIterations);
  state.counters["longest_frame_ms"] = longestMs;  // the worst over all runs
  state.counters["settled_menu_frame_ms"] = C(settledMs, C::kAvgIterations);
}

// 600 frames: 10 s of game time, inside every level's countdown.
BENCHMARK(runLevelFrames)
    ->Name("MissionFramesHeadless")
    ->ArgsProduct({{1, 2, 3}, {1, 18, 20}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(600);
BENCHMARK(GameplayHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(kDriveFrames);
BENCHMARK(GameplayRendered1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kDriveFrames);
BENCHMARK(GameplayRenderedLadder1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kDriveFrames / 2)
    ->DenseRange(0, render::kQualityLevels - 1);
BENCHMARK(GameplayRenderedLadder320x180)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kDriveFrames / 2)
    ->DenseRange(0, render::kQualityLevels - 1);
BENCHMARK(LoadMissionHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(LoadMissionRendered1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(LoadMissionRenderedSliced1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->DenseRange(1, 3);
BENCHMARK(LoadMissionRenderedSlicedLow1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->DenseRange(1, 3);
BENCHMARK(SplashToMenuRendered1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
