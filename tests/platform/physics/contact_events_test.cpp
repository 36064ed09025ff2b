/*
 * Checks what a World reports after a tick: trigger stays and exits for kinematic boxes, collision
 * enters for dynamic bodies, and impacts polled through strongestImpact. The trigger tests slide
 * or park boxes in triggers, while the collision tests drop or crash bodies. Results are gathered
 * tick by tick, because events() describes just the latest step. A body must be added and watched
 * before the step in which it is expected as self. Expected counts come from geometry and a tick
 * of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics_fixtures.h"
#include "platform/physics/world.h"

namespace qv::physics {
namespace {

using testing::addFloor;
using testing::addTrigger;
using testing::boxBody;
using testing::runTicks;

// Copies matching events in reported order, so the result outlives the next step() and index
// checks on it still test the ordering.
std::vector<ContactEvent> eventsOf(const World& world, ContactKind kind) {
  std::vector<ContactEvent> out;
  for (const ContactEvent& e : world.events()) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

// A box 1 x 1 x 2 m that slides along +Z at a fixed speed, like a car on rails.
struct Slider {
  World& world;
  BodyId id;
  float z;
  float metresPerTick;

  // Leaves the body unwatched, so a test must call watch() itself before stepping. The speed is in
  // metres per second: 5 becomes 0.1 m per tick. With vehicleGroup false the same box is expected
  // to see no triggers, even when watched.
  Slider(World& w, float startZ, float speed, bool vehicleGroup = true)
      : world(w), z(startZ), metresPerTick(speed * World::kTickSeconds) {
    BodyDesc d = boxBody(BodyType::kinematic, {0, 0.5f, startZ}, {1, 1, 2});
    d.vehicle = vehicleGroup;
    id = world.addBody(d);
  }
  // Advances the target first and then ticks, because moveKinematic sets the pose that the
  // following step carries out. The slider keeps its own z, so the path does not depend on reading
  // the pose back.
  void step() {
    z += metresPerTick;
    world.moveKinematic(id, Pose::translation({0, 0.5f, z}));
    world.step();
  }
};

// staysAfterExit catches a trigger that flickers: a stay reported after the first exit would mean
// the overlap was ended too early.
struct PassCounts {
  int stayTicks = 0;
  int exits = 0;
  int staysAfterExit = 0;
};

// Reads events after every step, since an exit shows up in one tick and would be lost if looked
// for at the end. Self is not checked, so the counts are meaningful with one watched body in the
// world.
PassCounts passThrough(World& world, Slider& slider, BodyId trigger, int ticks) {
  PassCounts counts;
  for (int i = 0; i < ticks; ++i) {
    slider.step();
    for (const ContactEvent& e : world.events()) {
      if (e.other != trigger) continue;
      if (e.kind == ContactKind::triggerStay) {
        ++counts.stayTicks;
        if (counts.exits > 0) ++counts.staysAfterExit;
      }
      if (e.kind == ContactKind::triggerExit) ++counts.exits;
    }
  }
  return counts;
}

TEST(TriggerEvents, StayTicksMatchTheOverlapThenOneExit) {
  World world;
  const BodyId bay = addTrigger(world, {0, 0.5f, 10}, {3, 1, 2});
  // Slow enough that one tick is 2 cm: Bullet's few centimetres of contact margin would show.
  Slider slider(world, 0.0f, 1.0f);
  world.watch(slider.id);
  // At 0.02 m per tick the slider enters at z = 8 (tick 400) and leaves at z = 12 (tick 600).
  // Running 700 ticks leaves room for the exit and for any late stay.
  const PassCounts counts = passThrough(world, slider, bay, 700);
  // Overlap while the centres are closer than (2 + 2) / 2 m: 4 m at 0.02 m per tick.
  EXPECT_NEAR(counts.stayTicks, 200, 1);
  EXPECT_EQ(counts.exits, 1);
  EXPECT_EQ(counts.staysAfterExit, 0);
}

struct WatcherCase {
  const char* name;
  bool watched;
  bool vehicleGroup;
  bool expectEvents;
};

class TriggerWatchers : public ::testing::TestWithParam<WatcherCase> {};

TEST_P(TriggerWatchers, OnlyWatchedCarsSeeTriggers) {
  World world;
  const BodyId bay = addTrigger(world, {0, 0.5f, 10}, {3, 1, 2});
  Slider slider(world, 0.0f, 5.0f, GetParam().vehicleGroup);
  world.watch(slider.id, GetParam().watched);
  // At 0.1 m per tick, 150 ticks reach z = 15, beyond the end of the overlap at z = 12, so a
  // missing exit cannot be blamed on a short run.
  const PassCounts counts = passThrough(world, slider, bay, 150);
  EXPECT_EQ(counts.stayTicks > 0, GetParam().expectEvents);
  EXPECT_EQ(counts.exits, GetParam().expectEvents ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TriggerWatchers,
                         ::testing::Values(WatcherCase{"WatchedCar", true, true, true},
                                           WatcherCase{"WatchedCrate", true, false, false},
                                           WatcherCase{"UnwatchedCar", false, true, false}),
                         testing::ByName());

TEST(TriggerEvents, OverlappingTriggersEachReportOncePerTickInCreationOrder) {
  World world;
  const BodyId first = addTrigger(world, {0, 0.5f, 10}, {3, 1, 2});
  const BodyId second = addTrigger(world, {0, 0.5f, 11}, {3, 1, 2});
  Slider slider(world, 0.0f, 1.0f);
  world.watch(slider.id);
  int bothTicks = 0;
  for (int i = 0; i < 750; ++i) {
    slider.step();
    const auto stays = eventsOf(world, ContactKind::triggerStay);
    // Three stays would mean a trigger reported twice in a tick. A duplicate while just one
    // trigger overlaps gives two, and then the comparison with first and second fails.
    ASSERT_LE(stays.size(), 2u);
    if (stays.size() == 2) {
      ++bothTicks;
      EXPECT_EQ(stays[0].other, first);
      EXPECT_EQ(stays[1].other, second);
    }
  }
  // Both overlap while the slider is within 2 m of each centre: 3 m at 0.02 m per tick.
  EXPECT_NEAR(bothTicks, 150, 1);
}

struct RemovalCase {
  const char* name;
  bool removeTrigger;  // else the watched body goes
};

class TriggerRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(TriggerRemoval, ExitsInTheNextTick) {
  World world;
  const BodyId bay = addTrigger(world, {0, 0.5f, 0}, {3, 1, 4});
  BodyDesc d = boxBody(BodyType::kinematic, {0, 0.5f, 0}, {1, 1, 2});
  d.vehicle = true;
  const BodyId car = world.addBody(d);
  world.watch(car);
  world.step();
  // The overlap must already have been reported, or the removal below would have nothing to end.
  ASSERT_EQ(eventsOf(world, ContactKind::triggerStay).size(), 1u);
  world.removeBody(GetParam().removeTrigger ? bay : car);
  world.step();
  const auto exits = eventsOf(world, ContactKind::triggerExit);
  ASSERT_EQ(exits.size(), 1u);
  // Both ids are still named in the exit, even though one of the bodies no longer exists when the
  // event is read.
  EXPECT_EQ(exits[0].self, car);
  EXPECT_EQ(exits[0].other, bay);
  EXPECT_TRUE(eventsOf(world, ContactKind::triggerStay).empty());
  // A further tick must be silent, which shows that the exit is reported once and the pair is then
  // forgotten.
  world.step();
  EXPECT_TRUE(world.events().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, TriggerRemoval,
                         ::testing::Values(RemovalCase{"TriggerRemoved", true},
                                           RemovalCase{"WatchedBodyRemoved", false}),
                         testing::ByName());

TEST(TriggerEvents, EventsAreOrderedBySelfThenOther) {
  World world;
  const BodyId t1 = addTrigger(world, {0, 0.5f, 0}, {10, 1, 10});
  std::vector<BodyId> cars;
  for (float x : {2.0f, -2.0f}) {
    BodyDesc d = boxBody(BodyType::kinematic, {x, 0.5f, 0}, {1, 1, 2});
    d.vehicle = true;
    cars.push_back(world.addBody(d));
  }
  // One trigger is created before the cars and one after, and the cars are watched in reverse, so
  // the expected order can come from creation order but not from the order of watch() calls.
  const BodyId t2 = addTrigger(world, {0, 0.5f, 0}, {10, 1, 10});
  world.watch(cars[1]);
  world.watch(cars[0]);
  world.step();
  const auto& events = world.events();
  ASSERT_EQ(events.size(), 4u);
  const std::vector<std::pair<BodyId, BodyId>> expected = {
      {cars[0], t1}, {cars[0], t2}, {cars[1], t1}, {cars[1], t2}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].self, expected[i].first) << i;
    EXPECT_EQ(events[i].other, expected[i].second) << i;
  }
}

// Takes the height of the ball's lowest point, so a drop height can be passed directly; the centre
// goes one radius (0.25 m) higher.
BodyId addBall(World& world, float bottomHeight, bool watched, bool reportImpacts = false) {
  BodyDesc d;
  d.type = BodyType::dynamic;
  d.mass = 2.0f;
  ColliderDesc ball;
  ball.shape = ColliderShape::sphere;
  ball.radius = 0.25f;
  d.colliders.push_back(ball);
  d.pose.position = {0, bottomHeight + 0.25f, 0};
  d.reportImpacts = reportImpacts;
  const BodyId id = world.addBody(d);
  world.watch(id, watched);
  return id;
}

class DropImpact : public ::testing::TestWithParam<float> {};

TEST_P(DropImpact, OneEnterAtTheFallSpeed) {
  const float height = GetParam();
  World world;
  const BodyId floor = addFloor(world);
  const BodyId ball = addBall(world, height, true);
  std::vector<ContactEvent> enters;
  // The 2 m drop lands after about 0.64 s, or 32 ticks. The rest of the 150 ticks has the ball
  // settling on the floor, which must not add a second enter.
  for (int i = 0; i < 150; ++i) {
    world.step();
    for (const ContactEvent& e : eventsOf(world, ContactKind::collisionEnter)) enters.push_back(e);
  }
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(enters[0].self, ball);
  EXPECT_EQ(enters[0].other, floor);
  // Free fall gives sqrt(2gh), about 6.26 m/s from 2 m. The tolerance grows with sqrt(height) too,
  // so it stays the same fraction of the speed.
  EXPECT_NEAR(enters[0].impactSpeed, std::sqrt(2.0f * 9.81f * height), 0.1f * std::sqrt(height));
  EXPECT_GT(enters[0].impulse, 0.0f);
  EXPECT_NEAR(enters[0].normal.y, 1.0f, 1e-3f);  // from the floor toward the ball
  EXPECT_NEAR(enters[0].point.y, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Heights, DropImpact, ::testing::Values(0.05f, 0.5f, 2.0f));

struct LiftCase {
  const char* name;
  float lift;  // metres the resting ball is teleported up
  int newEnters;
};

class CollisionGrace : public ::testing::TestWithParam<LiftCase> {};

// A loss of contact for a tick or two is the same touch; a real separation is a new one.
TEST_P(CollisionGrace, ShortSeparationsAreOneTouch) {
  World world;
  addFloor(world);
  const BodyId ball = addBall(world, 0.0f, true);
  // Lets the first touch happen and pass; its enter is not counted, because counting starts after
  // the teleport.
  runTicks(world, 20);
  world.setPose(ball, Pose::translation({0, 0.25f + GetParam().lift, 0}));
  int enters = 0;
  for (int i = 0; i < 100; ++i) {
    world.step();
    enters += static_cast<int>(eventsOf(world, ContactKind::collisionEnter).size());
  }
  EXPECT_EQ(enters, GetParam().newEnters);
}

INSTANTIATE_TEST_SUITE_P(Table, CollisionGrace,
                         ::testing::Values(LiftCase{"Hop", 0.005f, 0}, LiftCase{"Drop", 0.5f, 1}),
                         testing::ByName());

TEST(CollisionEvents, BothWatchedBodiesHearTheCrashWithOpposedNormals) {
  World world;
  // Without gravity the boxes stay on the X axis and meet face to face. The 3 m gap closes at 6
  // m/s, so they touch after about 25 of the 60 ticks.
  world.setGravity({0, 0, 0});
  const BodyId a = world.addBody(boxBody(BodyType::dynamic, {-2, 0, 0}, {1, 1, 1}, 1.0f));
  const BodyId b = world.addBody(boxBody(BodyType::dynamic, {2, 0, 0}, {1, 1, 1}, 1.0f));
  world.watch(a);
  world.watch(b);
  world.setVelocity(a, {3, 0, 0}, {});
  world.setVelocity(b, {-3, 0, 0}, {});
  std::vector<ContactEvent> enters;
  for (int i = 0; i < 60; ++i) {
    world.step();
    for (const ContactEvent& e : eventsOf(world, ContactKind::collisionEnter)) enters.push_back(e);
  }
  ASSERT_EQ(enters.size(), 2u);
  EXPECT_EQ(enters[0].self, a);
  EXPECT_EQ(enters[0].other, b);
  EXPECT_EQ(enters[1].self, b);
  // The normal points from other toward self: a is on the negative side and gets -1, while b gets
  // +1 for the same crash.
  EXPECT_NEAR(enters[0].normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(enters[1].normal.x, 1.0f, 1e-3f);
  EXPECT_NEAR(enters[0].impactSpeed, 6.0f, 0.3f);
  EXPECT_FLOAT_EQ(enters[0].impactSpeed, enters[1].impactSpeed);
}

TEST(CollisionEvents, ImpactsReportedWithoutWatching) {
  World world;
  addFloor(world);
  const BodyId reporter = addBall(world, 1.0f, false, true);
  BodyDesc silentDesc = boxBody(BodyType::dynamic, {3, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
  const BodyId silent = world.addBody(silentDesc);
  float strongest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    world.step();
    EXPECT_TRUE(world.events().empty());
    // strongestImpact covers the latest tick, so the peak has to be collected while the ball falls
    // and lands. The silent box also reaches the floor within these 60 ticks, yet must never name
    // a body it hit.
    strongest = std::max(strongest, world.strongestImpact(reporter).speed);
    EXPECT_FALSE(world.strongestImpact(silent).other.valid());
  }
  EXPECT_NEAR(strongest, std::sqrt(2.0f * 9.81f), 0.3f);
  // Resting, nothing hits any more.
  EXPECT_LT(world.strongestImpact(reporter).speed, 0.3f);
}

}  // namespace
}  // namespace qv::physics
