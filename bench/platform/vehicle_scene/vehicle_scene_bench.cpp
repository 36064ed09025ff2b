// One fixed tick of a level-sized scene through the scene components: 200 static colliders,
// 10 dynamic crates, 3 triggers and the player's car driving in circles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using qv::physics::Collider;
using qv::physics::Rigidbody;

// Builds a drivable level from scene nodes and times it three ways: a whole world frame, the
// physics tick alone, and the sync after one node has moved. Level's constructor creates the nodes
// and then runs 100 frames, so timing starts with the car under way. The registry, world and
// physics system are declared in the order they depend on each other, and car points at a
// component owned by the world, so it is valid only while that node lives.
struct Level {
  qv::scene::TypeRegistry registry;
  qv::scene::World world{&registry};
  qv::physics::PhysicsSystem physics{world};
  qv::vehicle::VehicleController* car = nullptr;

  Level() {
    qv::scene::Node& ground = world.createNode("Ground");
    ground.setLocalPosition({0.0f, -0.5f, 0.0f});
    ground.setLocalScale({400.0f, 1.0f, 400.0f});
    ground.addComponent<Collider>();
    for (int i = 0; i < 199; ++i) {  // kerbs and walls on a ring round the car's circle
      qv::scene::Node& n = world.createNode("Wall" + std::to_string(i));
      // 199 steps of 0.0316 rad make about 6.29, just over a full turn of 6.28, so the ring
      // closes. Neighbours stand about 1.9 m apart at radius 60.
      const float a = static_cast<float>(i) * 0.0316f;
      n.setLocalPosition({60.0f * std::cos(a), 1.0f, 60.0f * std::sin(a)});
      n.setLocalScale({1.0f, 2.0f, 1.5f});
      n.addComponent<Collider>();
    }
    for (int i = 0; i < 10; ++i) {
      qv::scene::Node& n = world.createNode("Crate" + std::to_string(i));
      n.setLocalPosition({-30.0f + 6.0f * static_cast<float>(i), 0.5f, 40.0f});
      n.addComponent<Rigidbody>().mass = 20.0f;
      n.addComponent<Collider>();
    }
    for (int i = 0; i < 3; ++i) {
      qv::scene::Node& n = world.createNode("Bay" + std::to_string(i));
      n.setTag("Park");
      n.setLocalPosition({-8.0f + 8.0f * static_cast<float>(i), 1.0f, 10.0f});
      auto& c = n.addComponent<Collider>();
      // As triggers the bays detect the car without blocking it.
      c.isTrigger = true;
      c.size = {4.0f, 2.0f, 6.0f};
    }
    qv::scene::Node& player = world.createNode("Car");
    car = &player.addComponent<qv::vehicle::VehicleController>();
    car->setSteer(0.4f);
    for (int i = 0; i < 100; ++i) {  // settled and moving
      // Full gas below 20 km/h and none above holds the speed near 20, so the car neither stops
      // nor keeps accelerating.
      car->setGas(car->speedKmh() < 20.0f ? 1.0f : 0.0f);
      world.frame(qv::physics::World::kTickSeconds);
    }
  }
};

void BM_SceneFrameWithOneTick(benchmark::State& state) {
  qv::log::setStderrLevel(qv::log::Level::error);
  Level level;
  for (auto _ : state) {
    level.car->setGas(level.car->speedKmh() < 20.0f ? 1.0f : 0.0f);
    // The frame is given exactly one tick's length, to keep frames and fixed ticks in step.
    level.world.frame(qv::physics::World::kTickSeconds);
  }
  state.counters["bodies"] = static_cast<double>(level.physics.bodyCount());
}
BENCHMARK(BM_SceneFrameWithOneTick)->Unit(benchmark::kMicrosecond);

void BM_PhysicsTickOnly(benchmark::State& state) {
  qv::log::setStderrLevel(qv::log::Level::error);
  Level level;
  // No world frame runs here, so component updates stay out of the time and the throttle is not
  // adjusted between ticks.
  for (auto _ : state) level.physics.tick();
}
BENCHMARK(BM_PhysicsTickOnly)->Unit(benchmark::kMicrosecond);

void BM_SyncAfterNodeMoves(benchmark::State& state) {
  qv::log::setStderrLevel(qv::log::Level::error);
  Level level;
  // Wall0 has angle 0 and so stands at (60, 1, 0), which is where x starts.
  qv::scene::Node* wall = level.world.find("/Wall0");
  float x = 60.0f;
  for (auto _ : state) {
    // The wall creeps 1 cm per pass and jumps back after passing 61, so its position changes on
    // every pass and sync has a moved node to handle each time.
    x = x > 61.0f ? 60.0f : x + 0.01f;
    wall->setLocalPosition({x, 1.0f, 0.0f});
    level.physics.sync();
  }
}
BENCHMARK(BM_SyncAfterNodeMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
