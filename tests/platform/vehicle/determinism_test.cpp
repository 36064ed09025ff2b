// Replaying recorded inputs must reproduce a drive exactly, in any fresh world.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "car_lot.h"

namespace qv::vehicle {
namespace {

// One run's record: entry i of inputs drives tick i, and the pose after that tick fills seven
// floats of trajectory.
struct Drive {
  std::vector<DriveInput> inputs;
  std::vector<float> trajectory;  // chassis pose components, every tick
  int events = 0;
};

// A busy lot: hurdles, a loose box, a bay, a slope.
Drive drive(const std::vector<DriveInput>* replay) {
  // The world and car are built anew in each call and in one fixed order, so two runs share no
  // physics state.
  physics::World world;
  testing::addGround(world, {1.0f, 0.5f});
  testing::addBox(world, {4, 0.5f, 25}, {3, 1, 1});
  testing::addBox(world, {-6, 0.5f, 10}, {1, 1, 6});
  testing::addBox(world, {1, 0.5f, 12}, {0.5f, 1, 0.5f}, "hurdle", physics::BodyType::dynamic, 15);
  testing::addTrigger(world, {0, 1, 15}, {4, 2, 5});
  CarController car(world, VehicleSpec{}, physics::Pose{});
  world.watch(car.chassis());

  Drive d;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps at 2^32 and the shift keeps 24 bits, which a float holds exactly,
    // so draws lie in [0, 1) and repeat from the fixed seed.
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  const int ticks = testing::ticksFor(20.0f);
  for (int i = 0; i < ticks; ++i) {
    DriveInput in;
    if (replay) {
      in = (*replay)[static_cast<std::size_t>(i)];
    } else if (i % 25 == 0 || d.inputs.empty()) {
      // New controls are drawn every 25 ticks and held in between. The brake is drawn only when
      // gas came out zero, so the number of draws varies with the values.
      in.gas = next() < 0.6f ? next() : 0.0f;
      in.brake = in.gas == 0.0f && next() < 0.5f ? next() : 0.0f;
      in.steer = next() * 2.0f - 1.0f;
      in.handbrake = next() < 0.15f ? 1.0f : 0.0f;
      in.boost = 1.0f + next();
    } else {
      in = d.inputs.back();
    }
    d.inputs.push_back(in);
    car.setInput(in);
    world.step();
    d.events += static_cast<int>(world.events().size());
    const physics::Pose p = car.chassisPose();
    d.trajectory.insert(d.trajectory.end(), {p.position.x, p.position.y, p.position.z, p.rotation.w,
                                             p.rotation.x, p.rotation.y, p.rotation.z});
  }
  return d;
}

// Compares bytes, not values: 0.0 and -0.0 count as different. The size test goes first so memcmp
// can't read past the shorter vector.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(Determinism, ReplayedInputsReproduceTheTrajectoryBitForBit) {
  const Drive recorded = drive(nullptr);
  const Drive first = drive(&recorded.inputs);
  const Drive second = drive(&recorded.inputs);
  // The drive really went somewhere and met things.
  const std::size_t last = recorded.trajectory.size() - 7;
  // Offsets 0 and 2 of the last seven floats are x and z; height is left out.
  EXPECT_GT(std::abs(recorded.trajectory[last]) + std::abs(recorded.trajectory[last + 2]), 5.0f);
  EXPECT_GT(recorded.events, 0);

  EXPECT_TRUE(sameBits(recorded.trajectory, first.trajectory));
  EXPECT_TRUE(sameBits(first.trajectory, second.trajectory));
  EXPECT_EQ(first.events, recorded.events);
  EXPECT_EQ(second.events, recorded.events);
}

}  // namespace
}  // namespace qv::vehicle
