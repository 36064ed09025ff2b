// Queries and a plain tick against a lot of static boxes.

#include <benchmark/benchmark.h>

#include "platform/physics/world.h"

namespace {

using namespace qv::physics;

// Times a ray cast and a world step against 200 fixed boxes, one of them the ground. Each
// benchmark fills its own world before its timed loop, so set-up stays out of the figures.
BodyDesc box(BodyType type, const glm::vec3& centre, const glm::vec3& size, float mass = 0.0f) {
  BodyDesc d;
  d.type = type;
  d.mass = mass;
  d.pose.position = centre;
  ColliderDesc c;
  c.size = size;
  d.colliders.push_back(c);
  return d;
}

void fillLot(World& world) {
  world.addBody(box(BodyType::fixed, {0, -0.5f, 0}, {400, 1, 400}));
  // Rows of 20 along x, 6 m apart both ways: i = 45 gives x = -27, z = -15.
  for (int i = 0; i < 199; ++i) {
    world.addBody(box(BodyType::fixed,
                      {float(i % 20) * 6.0f - 57.0f, 0.5f, float(i / 20) * 6.0f - 27.0f},
                      {2, 1, 0.5f}));
  }
}

void BM_Raycast(benchmark::State& state) {
  World world;
  fillLot(world);
  float x = 0.0f;
  for (auto _ : state) {
    // Sweeps the ray sideways so that successive casts differ, wrapping to -50 once x has passed
    // 50.
    x = x > 50.0f ? -50.0f : x + 0.37f;
    benchmark::DoNotOptimize(world.raycast({x, 1.0f, -40.0f}, {x, 1.0f, 40.0f}));
  }
}
BENCHMARK(BM_Raycast);

void BM_TickTenAwakeBoxes(benchmark::State& state) {
  World world;
  fillLot(world);
  for (int k = 0; k < 10; ++k) {
    BodyDesc d = box(BodyType::dynamic, {float(k) * 0.7f, 0.3f, 1.0f}, {0.5f, 0.5f, 0.5f}, 10);
    // A box that fell asleep would make later steps cheaper.
    d.neverSleep = true;
    world.addBody(d);
  }
  for (auto _ : state) world.step();
}
BENCHMARK(BM_TickTenAwakeBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
