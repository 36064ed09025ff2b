// The car driving through parking bays and checkpoints.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "car_lot.h"

namespace qv::vehicle {
namespace {

using physics::ContactKind;
using testing::kTick;

constexpr float kCruiseKmh = 18.0f;
constexpr float kCarLength = 4.2f;

struct Pass {
  std::vector<int> staysPerTrigger;
  std::vector<int> exitsPerTrigger;
  int ticksInAll = 0;        // ticks with a stay for every trigger at once
  float speedInside = 0.0f;  // km/h, averaged over the stay ticks
  int fewestWheelsDown = 4;
  float lowestChassis = 1e9f;
  float speedAtEnd = 0.0f;
};

// Cruises from z = 0 to well past z = 30 and tallies what the watched chassis reports.
Pass drivePast(const std::vector<glm::vec3>& centres, const glm::vec3& size) {
  physics::World world;
  testing::addGround(world);
  std::vector<physics::BodyId> triggers;
  for (const glm::vec3& c : centres) triggers.push_back(testing::addTrigger(world, c, size));
  CarController car(world, VehicleSpec{}, physics::Pose{});
  world.watch(car.chassis());

  Pass pass;
  pass.staysPerTrigger.assign(triggers.size(), 0);
  pass.exitsPerTrigger.assign(triggers.size(), 0);
  float speedSum = 0.0f;
  int speedSamples = 0;
  for (int i = 0; i < testing::ticksFor(12.0f); ++i) {
    car.setInput(testing::cruise(car, kCruiseKmh));
    world.step();
    int staying = 0;
    for (const physics::ContactEvent& e : world.events()) {
      EXPECT_EQ(e.self, car.chassis());
      const auto t = std::find(triggers.begin(), triggers.end(), e.other) - triggers.begin();
      if (t >= static_cast<std::ptrdiff_t>(triggers.size())) {
        ADD_FAILURE() << "event from a non-trigger";
        continue;
      }
      if (e.kind == ContactKind::triggerStay) {
        ++pass.staysPerTrigger[static_cast<std::size_t>(t)];
        ++staying;
        speedSum += car.speedKmh();
        ++speedSamples;
      } else if (e.kind == ContactKind::triggerExit) {
        ++pass.exitsPerTrigger[static_cast<std::size_t>(t)];
      }
    }
    if (staying == static_cast<int>(triggers.size())) ++pass.ticksInAll;
    const float z = car.pose().position.z;
    if (i > testing::ticksFor(1.0f) && z < 35.0f) {
      pass.fewestWheelsDown = std::min(pass.fewestWheelsDown, car.wheelsOnGround());
      pass.lowestChassis = std::min(pass.lowestChassis, car.chassisPose().position.y);
    }
  }
  pass.speedInside = speedSamples ? speedSum / float(speedSamples) : 0.0f;
  pass.speedAtEnd = car.speedKmh();
  return pass;
}

float ticksToCross(float length, float kmh) {
  return length / (kmh / 3.6f) / kTick;
}

TEST(CarTriggers, StayTicksMatchCarPlusBoxLengthThenOneExit) {
  const Pass pass = drivePast({{0.0f, 1.0f, 20.0f}}, {4.0f, 2.0f, 2.0f});
  ASSERT_GT(pass.speedInside, kCruiseKmh - 2.0f);
  EXPECT_NEAR(float(pass.staysPerTrigger[0]), ticksToCross(kCarLength + 2.0f, pass.speedInside),
              2.0f);
  EXPECT_EQ(pass.exitsPerTrigger[0], 1);
}

TEST(CarTriggers, TwoOverlappingTriggersGiveTwoStaysPerTick) {
  // Boxes 2 m long, 1 m apart: both overlap the car over car length + 1 m.
  const Pass pass = drivePast({{0.0f, 1.0f, 20.0f}, {0.0f, 1.0f, 21.0f}}, {4.0f, 2.0f, 2.0f});
  for (int t = 0; t < 2; ++t) {
    EXPECT_NEAR(float(pass.staysPerTrigger[t]), ticksToCross(kCarLength + 2.0f, pass.speedInside),
                2.0f);
    EXPECT_EQ(pass.exitsPerTrigger[t], 1);
  }
  EXPECT_NEAR(float(pass.ticksInAll), ticksToCross(kCarLength + 1.0f, pass.speedInside), 2.0f);
}

TEST(CarTriggers, ABayUnderTheWheelsNeitherLiftsNorSlowsTheCar) {
  // A long, low bay covering the road: the wheel rays pass through it.
  const Pass withBay = drivePast({{0.0f, 0.25f, 20.0f}}, {6.0f, 0.5f, 24.0f});
  const Pass without = drivePast({}, {});
  EXPECT_GT(withBay.staysPerTrigger[0], 0);  // the chassis does overlap it
  EXPECT_EQ(withBay.fewestWheelsDown, 4);
  EXPECT_NEAR(withBay.lowestChassis, without.lowestChassis, 0.01f);
  EXPECT_NEAR(withBay.speedAtEnd, without.speedAtEnd, 0.1f);
}

}  // namespace
}  // namespace qv::vehicle
