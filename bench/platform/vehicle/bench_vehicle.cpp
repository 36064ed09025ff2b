// Cost of one fixed tick of a busy level: the car circling a lot with 200 static colliders,
// 10 loose boxes and 3 parking bays it keeps driving through.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/physics/world.h"
#include "platform/vehicle/car_controller.h"

namespace {

using namespace qv;

physics::BodyDesc box(physics::BodyType type, const glm::vec3& centre, const glm::vec3& size,
                      float mass = 0.0f) {
  physics::BodyDesc d;
  d.type = type;
  d.mass = mass;
  d.pose.position = centre;
  physics::ColliderDesc c;
  c.size = size;
  d.colliders.push_back(c);
  return d;
}

struct BusyLot {
  physics::World world;
  std::unique_ptr<vehicle::CarController> car;

  explicit BusyLot(bool boxesStayAwake) {
    world.addBody(box(physics::BodyType::fixed, {0, -0.5f, 0}, {400, 1, 400}));
    // 199 kerbs and hurdles on a grid, clear of the 40 x 40 m arena in the middle.
    int placed = 0;
    for (int i = -10; i <= 10 && placed < 199; ++i) {
      for (int j = -10; j <= 10 && placed < 199; ++j) {
        if (std::abs(i) <= 3 && std::abs(j) <= 3) continue;
        world.addBody(box(physics::BodyType::fixed, {i * 6.0f, 0.5f, j * 6.0f}, {2, 1, 0.5f}));
        ++placed;
      }
    }
    for (int k = 0; k < 10; ++k) {
      physics::BodyDesc d =
          box(physics::BodyType::dynamic, {float(k % 5) - 2.0f, 0.3f + 0.6f * float(k / 5), 0},
              {0.5f, 0.5f, 0.5f}, 10);
      d.neverSleep = boxesStayAwake;
      world.addBody(d);
    }
    // Bays on the car's circle (radius about 7 m around (-7, 0, 0)).
    for (const glm::vec3& c : {glm::vec3(0, 1, 0), glm::vec3(-14, 1, 0), glm::vec3(-7, 1, 7)}) {
      physics::BodyDesc bay = box(physics::BodyType::fixed, c, {3, 2, 5});
      bay.trigger = true;
      world.addBody(bay);
    }
    car = std::make_unique<vehicle::CarController>(world, vehicle::VehicleSpec{},
                                                   physics::Pose::translation({0, 0, -3}));
    world.watch(car->chassis());
  }

  void tick() {
    vehicle::DriveInput in;
    in.gas = car->speedKmh() < 15.0f ? 1.0f : 0.0f;
    in.steer = 0.6f;
    car->setInput(in);
    world.step();
  }
};

void runLot(benchmark::State& state, bool boxesStayAwake) {
  BusyLot lot(boxesStayAwake);
  for (int i = 0; i < 200; ++i) lot.tick();  // up to speed, boxes settled
  std::size_t events = 0;
  for (auto _ : state) {
    lot.tick();
    events += lot.world.events().size();
  }
  state.counters["events/tick"] = benchmark::Counter(double(events) / double(state.iterations()));
}

void BM_TickBusyLot(benchmark::State& state) {
  runLot(state, false);
}
void BM_TickBusyLotBoxesAwake(benchmark::State& state) {
  runLot(state, true);
}

BENCHMARK(BM_TickBusyLot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickBusyLotBoxesAwake)->Unit(benchmark::kMicrosecond);

}  // namespace
