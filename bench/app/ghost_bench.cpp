// The ghost of a best run: the autopilot parks every level of mission 1 (not timed) and each
// run is kept as its level's best; then each level is started again with Ghost on.
//   - setup_ms_max: copying the level's scenery into a world of its own and placing the car, all
//     at once (the game spreads it over slices of frames; the worst level);
//   - resim_s_per_minute: wall seconds to drive a minute of run again in that world;
//   - frame_ms_max / frame_ms_max_no_ghost: the slowest headless frame of the try with the
//     ghost (its start and its slices of re-simulation included) and of the same try without,
//     after the scene's first frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/game_services.h"
#include "core/saved_state_keys.h"
#include "gameplay/ghost_car.h"
#include "gameplay/ghost_track.h"
#include "level_table.h"
#include "mission_drive.h"
#include "platform/physics/physics_system.h"
#include "platform/replay/replay_file.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shipped_plans.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const std::vector<replay::Recording>& missionOneRuns() {
  static const std::vector<replay::Recording> runs = [] {
    std::vector<replay::Recording> out;
    for (const levelgen::LevelPlan& level : levels::shippedPlan(1).levels) {
      const float countdown = levels::kCountdownSeconds[static_cast<std::size_t>(level.number - 1)];
      levels::DriveOutcome o = levels::driveMissionLevel(1, level, countdown + 4.0f);
      if (!o.recording.ticks.empty()) out.push_back(std::move(o.recording));
    }
    return out;
  }();
  return runs;
}

constexpr std::size_t kLoadFrames = 3;

// The slowest frame of a try of the recording's level that lasts as long as the recording.
double slowestFrame(const replay::Recording& r, bool ghost) {
  levels::MissionSession session(r.info.mission, r.info.level);
  auto& prefs = session.services().prefs();
  prefs.setInt(std::string(quorvale::keys::kGhost), ghost ? 1 : 0);
  replay::keepIfBest(prefs.path().parent_path(), r);
  session.world().scenes().loadNow("Mission1");
  double worst = 0.0;
  for (std::size_t i = 0; i < r.ticks.size(); ++i) {
    const auto start = Clock::now();
    session.frame();
    // The scene's own first frames (its load's tail) are the same with and without a ghost.
    if (i >= kLoadFrames) worst = std::max(worst, msSince(start));
  }
  return worst;
}

void BM_GhostFrames(benchmark::State& state) {
  const auto& runs = missionOneRuns();
  double withGhost = 0.0;
  double without = 0.0;
  for (auto _ : state) {
    for (const replay::Recording& r : runs) {
      withGhost = std::max(withGhost, slowestFrame(r, true));
      without = std::max(without, slowestFrame(r, false));
    }
  }
  state.counters["frame_ms_max"] = withGhost;
  state.counters["frame_ms_max_no_ghost"] = without;
}
BENCHMARK(BM_GhostFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GhostRun(benchmark::State& state) {
  const auto& runs = missionOneRuns();
  double setupWorst = 0.0;
  double driveMs = 0.0;
  double runSeconds = 0.0;
  std::size_t bodies = 0;
  for (auto _ : state) {
    for (const replay::Recording& r : runs) {
      levels::MissionSession session(r.info.mission, r.info.level);
      session.frame();
      session.frame();
      auto* car =
          session.world().find("/Vehicles/Vehicle0")->getComponent<vehicle::VehicleController>();
      auto& physics = session.services().physics();
      const auto start = Clock::now();
      std::vector<physics::BodyDesc> scenery = physics.physicsWorld().sceneryBodies();
      bodies = std::max(bodies, scenery.size());
      quorvale::GhostRun ghost(std::move(scenery), car->car()->spec(), car->car()->pose(), r.ticks);
      ghost.advance(bodies);  // copies every body in one go
      setupWorst = std::max(setupWorst, msSince(start));
      const auto driving = Clock::now();
      ghost.advance(r.ticks.size());
      driveMs += msSince(driving);
      runSeconds += static_cast<double>(r.ticks.size()) * replay::kTickSeconds;
    }
  }
  state.counters["setup_ms_max"] = setupWorst;
  state.counters["scenery_bodies"] = static_cast<double>(bodies);
  state.counters["resim_s_per_minute"] =
      runSeconds > 0.0 ? driveMs / 1000.0 / runSeconds * 60.0 : 0.0;
}
BENCHMARK(BM_GhostRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
