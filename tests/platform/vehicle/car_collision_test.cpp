// The car against hurdles and loose boxes.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "car_lot.h"

namespace qv::vehicle {
namespace {

using physics::BodyId;
using physics::ContactKind;

// Numbers in `body` must start at 0 and have no gaps: buildHurdles stops at the first number it
// can't find, so blocks numbered 0 and 2 would build body 0 alone.
struct Block {
  glm::vec3 centre;
  glm::vec3 size;
  int body;  // blocks with the same number form one body (one collider each)
};

struct HurdleCase {
  const char* name;
  std::vector<Block> blocks;
  int expectedEnters;
};

std::vector<BodyId> buildHurdles(physics::World& world, const std::vector<Block>& blocks) {
  std::vector<BodyId> ids;
  // No upper bound is needed: the pass for a number without blocks collects no collider and
  // returns before addBody. Two blocks numbered 0 give one body with two colliders in pass 0, and
  // pass 1 ends the loop.
  for (int body = 0;; ++body) {
    physics::BodyDesc desc;
    desc.tag = "hurdle";
    for (const Block& b : blocks) {
      if (b.body != body) continue;
      physics::ColliderDesc c;
      c.size = b.size;
      c.local.position = b.centre;
      desc.colliders.push_back(c);
    }
    if (desc.colliders.empty()) return ids;
    ids.push_back(world.addBody(desc));
  }
}

class Hurdles : public ::testing::TestWithParam<HurdleCase> {};

// Full gas into the hurdles: touching at about 1.3 s, then pushing for over 2 s.
TEST_P(Hurdles, OneEnterPerBodyTouched) {
  physics::World world;
  testing::addGround(world);
  const std::vector<BodyId> hurdles = buildHurdles(world, GetParam().blocks);
  CarController car(world, VehicleSpec{}, physics::Pose{});
  // Contact events come from watched bodies; without this call `enters` would stay empty.
  world.watch(car.chassis());
  DriveInput in;
  in.gas = 1.0f;
  car.setInput(in);

  std::vector<physics::ContactEvent> enters;
  int firstTouchTick = -1;
  float hardestHit = 0.0f;
  float pushingImpact = 0.0f;
  const int ticks = testing::ticksFor(4.0f);
  for (int i = 0; i < ticks; ++i) {
    world.step();
    for (const physics::ContactEvent& e : world.events()) {
      if (e.kind != ContactKind::collisionEnter) continue;
      if (firstTouchTick < 0) firstTouchTick = i;
      enters.push_back(e);
    }
    // lastImpact is sampled on each tick, apart from the events: the peak over the run catches the
    // crash, while the value on the last tick shows what steady pushing reports.
    hardestHit = std::max(hardestHit, car.lastImpact().speed);
    if (i == ticks - 1) pushingImpact = car.lastImpact().speed;
  }
  // Has to come first: the -1 of a run without contact would pass the next check.
  ASSERT_GE(firstTouchTick, 0);
  EXPECT_LT(firstTouchTick, ticks - testing::ticksFor(2.0f)) << "pushed for less than 2 s";
  ASSERT_EQ(static_cast<int>(enters.size()), GetParam().expectedEnters);
  std::set<BodyId> others;
  for (const auto& e : enters) {
    EXPECT_EQ(world.tag(e.other), "hurdle");
    EXPECT_GT(e.impactSpeed, 1.5f);
    EXPECT_LT(e.normal.z, -0.9f);  // the hurdle pushes the car back
    others.insert(e.other);
  }
  // A body entered twice would make the set smaller than the list, even when the total happens to
  // match the case.
  EXPECT_EQ(others.size(), enters.size());
  // The thump comes from the crash, not from leaning on the hurdle afterwards.
  EXPECT_GT(hardestHit, 1.5f);
  EXPECT_LT(pushingImpact, 0.5f);
  EXPECT_LT(car.speedKmh(), 1.0f);
  (void)hurdles;
}

// The last two cases have the same shape, two 1 m blocks with a 0.2 m gap (x from -0.1 to 0.1),
// and differ only in body number. That alone turns one expected enter into two.
INSTANTIATE_TEST_SUITE_P(
    Table, Hurdles,
    ::testing::Values(
        HurdleCase{"OneHurdle", {{{0, 0.5f, 6.0f}, {3, 1, 1}, 0}}, 1},
        HurdleCase{"OneHurdleOfTwoBlocks",
                   {{{-0.6f, 0.5f, 6.0f}, {1, 1, 1}, 0}, {{0.6f, 0.5f, 6.0f}, {1, 1, 1}, 0}},
                   1},
        HurdleCase{"TwoHurdlesSideBySide",
                   {{{-0.6f, 0.5f, 6.0f}, {1, 1, 1}, 0}, {{0.6f, 0.5f, 6.0f}, {1, 1, 1}, 1}},
                   2}),
    testing::ByName());

TEST(CarCollisions, ThumpIsReportedEvenWhenNobodyWatchesTheCar) {
  physics::World world;
  testing::addGround(world);
  const BodyId hurdle = testing::addBox(world, {0, 0.5f, 6.0f}, {3, 1, 1});
  CarController car(world, VehicleSpec{}, physics::Pose{});
  DriveInput in;
  in.gas = 1.0f;
  car.setInput(in);
  physics::Impact hardest;
  for (int i = 0; i < testing::ticksFor(2.0f); ++i) {
    world.step();
    EXPECT_TRUE(world.events().empty());
    // The whole impact is kept, so that the body, speed and impulse checked below belong to the
    // same hit.
    if (car.lastImpact().speed > hardest.speed) hardest = car.lastImpact();
  }
  EXPECT_EQ(hardest.other, hurdle);
  EXPECT_GT(hardest.speed, 1.5f);
  EXPECT_GT(hardest.impulse, 0.0f);
}

TEST(CarCollisions, KnocksALooseBoxOver) {
  physics::World world;
  testing::addGround(world);
  const BodyId box = testing::addBox(world, {0, 0.75f, 8.0f}, {0.4f, 1.5f, 0.4f}, "hurdle",
                                     physics::BodyType::dynamic, 10.0f);
  CarController car(world, VehicleSpec{}, physics::Pose{});
  world.watch(car.chassis());
  int entersWithBox = 0;
  for (int i = 0; i < testing::ticksFor(5.0f); ++i) {
    DriveInput in = testing::cruise(car, 20.0f);
    // The brake is let go below 1 km/h because a brake held at standstill would drive the car
    // backwards, away from the box.
    if (i >= testing::ticksFor(2.0f))
      in = DriveInput{.gas = 0.0f, .brake = car.speedKmh() > 1.0f ? 1.0f : 0.0f};
    car.setInput(in);
    world.step();
    for (const physics::ContactEvent& e : world.events()) {
      if (e.kind == ContactKind::collisionEnter && e.other == box) ++entersWithBox;
    }
  }
  const physics::Pose boxPose = world.pose(box);
  EXPECT_GE(entersWithBox, 1);
  // The y of the box's own up axis is 1 when upright and 0 when flat; below 0.3 it is tilted by
  // more than 72 degrees.
  EXPECT_LT(boxPose.transformVector({0, 1, 0}).y, 0.3f);  // lying on its side
  EXPECT_GT(boxPose.position.z, 9.0f);                    // and pushed ahead
}

}  // namespace
}  // namespace qv::vehicle
