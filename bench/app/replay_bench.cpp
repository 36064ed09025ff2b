// Recorded runs: the autopilot parks every level of mission 1 as a player would (not timed),
// then each recording is re-simulated headless in a fresh scene, as "skip to end" does.
//   - bytes_per_minute: the replay file's size per minute of run, over the twenty runs;
//   - resim_s_per_minute: wall seconds to re-simulate a minute of run (the frames only; the
//     scene load is load_ms, once per replay).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "gameplay/run_recorder.h"
#include "level_table.h"
#include "mission_drive.h"
#include "platform/replay/replay_format.h"
#include "platform/scene/world.h"
#include "shipped_plans.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

const std::vector<replay::Recording>& missionOneRuns() {
  static const std::vector<replay::Recording> runs = [] {
    std::vector<replay::Recording> out;
    const levelgen::MissionPlan& plan = levels::shippedPlan(1);
    for (const levelgen::LevelPlan& level : plan.levels) {
      const float countdown = levels::kCountdownSeconds[static_cast<std::size_t>(level.number - 1)];
      levels::DriveOutcome o = levels::driveMissionLevel(1, level, countdown + 4.0f);
      if (!o.recording.ticks.empty()) out.push_back(std::move(o.recording));
    }
    return out;
  }();
  return runs;
}

double secondsOf(const replay::Recording& r) {
  return static_cast<double>(r.ticks.size()) * replay::kTickSeconds;
}

void BM_ReplayFileSize(benchmark::State& state) {
  const auto& runs = missionOneRuns();
  double bytes = 0.0;
  double seconds = 0.0;
  for (auto _ : state) {
    bytes = 0.0;
    seconds = 0.0;
    for (const replay::Recording& r : runs) {
      const std::string encoded = replay::encode(r);
      benchmark::DoNotOptimize(encoded.data());
      bytes += static_cast<double>(encoded.size());
      seconds += secondsOf(r);
    }
  }
  state.counters["runs"] = static_cast<double>(runs.size());
  state.counters["bytes_per_minute"] = seconds > 0.0 ? bytes / seconds * 60.0 : 0.0;
}
BENCHMARK(BM_ReplayFileSize)->Unit(benchmark::kMicrosecond);

void BM_ReplayResimulate(benchmark::State& state) {
  const auto& runs = missionOneRuns();
  double frameSeconds = 0.0;
  double loadSeconds = 0.0;
  double runSeconds = 0.0;
  int replays = 0;
  for (auto _ : state) {
    for (const replay::Recording& r : runs) {
      const auto start = Clock::now();
      levels::MissionSession session(r.info.mission, r.info.level);
      auto* recorder = session.world().findComponent<quorvale::RunRecorder>(true);
      if (recorder == nullptr) {
        state.SkipWithError("no RunRecorder in the scene");
        return;
      }
      recorder->play(r);
      const auto loaded = Clock::now();
      while (!recorder->playedTo()) session.frame();
      loadSeconds += std::chrono::duration<double>(loaded - start).count();
      frameSeconds += std::chrono::duration<double>(Clock::now() - loaded).count();
      runSeconds += secondsOf(r);
      ++replays;
    }
  }
  state.counters["resim_s_per_minute"] = runSeconds > 0.0 ? frameSeconds / runSeconds * 60.0 : 0.0;
  state.counters["load_ms"] = replays > 0 ? loadSeconds / replays * 1000.0 : 0.0;
}
BENCHMARK(BM_ReplayResimulate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
