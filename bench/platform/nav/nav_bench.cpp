// Navigation costs on a level-sized lot: the build at level load, and the per-frame agent work.

#include "platform/log/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace {

using qv::nav::NavAgent;
using qv::nav::NavBox;
using qv::nav::NavInput;
using qv::nav::NavMesh;

// Deterministic on every platform, unlike the standard distributions.
class Lcg {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
  }
  float between(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t state_ = 0x5eed;
};

// A 100 x 100 m lot: ground, parked cars in loose rows, lamp posts and planters, 200 in all,
// plus a fenced pen in one corner whose inside cannot be reached.
NavInput lot() {
  NavInput input;
  input.boxes.push_back({{0, -0.1f, 0}, {50, 0.1f, 50}, {1, 0, 0, 0}});
  Lcg rng;
  const glm::vec3 up(0, 1, 0);
  for (int i = 0; i < 150; ++i) {
    const float row = -40.0f + 10.0f * static_cast<float>(i / 15);
    const float x = -42.0f + 6.0f * static_cast<float>(i % 15) + rng.between(-0.5f, 0.5f);
    const glm::quat yaw = glm::angleAxis(rng.between(-0.2f, 0.2f), up);
    input.boxes.push_back({{x, 0.75f, row + rng.between(-0.3f, 0.3f)}, {1.0f, 0.75f, 2.2f}, yaw});
  }
  for (int i = 0; i < 46; ++i) {
    const glm::vec3 at(rng.between(-48, 48), 1.5f, rng.between(-48, 48));
    input.boxes.push_back(i % 2 == 0 ? NavBox::fromCylinder(at, 0.15f, 1.5f)
                                     : NavBox{at, {0.6f, 0.4f, 0.6f}, {1, 0, 0, 0}});
  }
  const glm::vec3 pen(40, 1, 40);
  input.boxes.push_back({pen + glm::vec3(-3.2f, 0, 0), {0.2f, 1, 3.4f}, {1, 0, 0, 0}});
  input.boxes.push_back({pen + glm::vec3(3.2f, 0, 0), {0.2f, 1, 3.4f}, {1, 0, 0, 0}});
  input.boxes.push_back({pen + glm::vec3(0, 0, -3.2f), {3.4f, 1, 0.2f}, {1, 0, 0, 0}});
  input.boxes.push_back({pen + glm::vec3(0, 0, 3.2f), {3.4f, 1, 0.2f}, {1, 0, 0, 0}});
  return input;
}

const NavMesh& builtLot() {
  static const NavMesh mesh = [] {
    NavMesh m;
    if (!m.build(lot())) qv::log::errorf("bench lot failed: {}", m.error());
    return m;
  }();
  return mesh;
}

void quiet() {
  qv::log::setStderrLevel(qv::log::Level::error);
}

void BM_BuildLot100mWith200Boxes(benchmark::State& state) {
  quiet();
  const NavInput input = lot();
  NavMesh mesh;
  for (auto _ : state) {
    const bool ok = mesh.build(input);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError(mesh.error().c_str());
  }
  state.counters["boxes"] = static_cast<double>(input.boxes.size());
  state.counters["polygons"] = mesh.stats().polygons;
}
BENCHMARK(BM_BuildLot100mWith200Boxes)->Unit(benchmark::kMillisecond);

void BM_PathAcrossLot(benchmark::State& state) {
  quiet();
  const NavMesh& mesh = builtLot();
  std::size_t corners = 0;
  for (auto _ : state) {
    const auto path = mesh.planPath({-47, 0, -45}, {46, 0, 35});
    corners = path.corners.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_PathAcrossLot)->Unit(benchmark::kMicrosecond);

void BM_PathIntoClosedPen(benchmark::State& state) {
  quiet();
  const NavMesh& mesh = builtLot();
  for (auto _ : state) {
    const auto path = mesh.planPath({-47, 0, -45}, {40, 0, 40});
    if (path.reachesEnd) state.SkipWithError("the pen should be closed");
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_PathIntoClosedPen)->Unit(benchmark::kMicrosecond);

// One frame of an animal running back and forth across the lot, destination set every frame.
void BM_AgentFrameFixedDestination(benchmark::State& state) {
  quiet();
  const NavMesh& mesh = builtLot();
  const glm::vec3 ends[2] = {{-47, 0, -45}, {46, 0, 35}};
  NavAgent agent(ends[0]);
  int target = 1;
  for (auto _ : state) {
    if (agent.arrived()) target = 1 - target;
    agent.setDestination(ends[target]);
    agent.update(1.0f / 60.0f, mesh);
  }
  state.counters["plans"] = static_cast<double>(agent.planCount());
}
BENCHMARK(BM_AgentFrameFixedDestination);

// One frame of an animal chasing a point that circles the lot at walking pace.
void BM_AgentFrameMovingDestination(benchmark::State& state) {
  quiet();
  const NavMesh& mesh = builtLot();
  NavAgent agent({-47, 0, -45});
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 1.2f / 60.0f / 35.0f;  // 1.2 m/s on a 35 m circle
    agent.setDestination({35.0f * std::cos(angle), 0, 35.0f * std::sin(angle)});
    agent.update(1.0f / 60.0f, mesh);
  }
  state.counters["plans"] = static_cast<double>(agent.planCount());
}
BENCHMARK(BM_AgentFrameMovingDestination);

}  // namespace
