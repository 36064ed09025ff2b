// The car in a scene: triggers and hurdles seen by the components of its node, and nodes
// moved, hidden and shown by the game.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/body_assembly.h"
#include "vehicle_fixture.h"

namespace qv::vehicle {
namespace {

using testing::carNode;
using testing::ContactLog;
using testing::groundNode;
using testing::kTick;

// 18 km/h is 5 m/s, so at 0.02 s a tick the car covers about 0.1 m per tick while it cruises.
constexpr float kCruiseKmh = 18.0f;
constexpr float kCarLength = 4.2f;  // the standard car's chassis
constexpr float kBayLength = 2.0f;

// Gas on and off to hold a speed, from the car's own speedometer.
float cruiseGas(float speedKmh) {
  // Full gas below the target and none at or above it makes the speed swing slightly, so the bay
  // test averages what it measured.
  return speedKmh < kCruiseKmh ? 1.0f : 0.0f;
}

class Drive : public testing::VehicleSceneTest {
 protected:
  void loadLot() {
    // Car, ground, bay and hurdle come in the order in which driveWithoutScene creates its bodies,
    // with equal sizes, positions and frictions; change both together or the pose comparison loses
    // its meaning. Along Z the bay spans 19 to 21.
    load(R"({"nodes": [)" + carNode() + "," + groundNode() + R"(,
      {"name": "Bay", "tag": "Park", "position": [0, 1, 20],
       "components": [{"type": "Collider", "isTrigger": true, "size": [4, 2, 2]}]},
      {"name": "Hurdle", "tag": "hurdle", "position": [0, 0.5, 60],
       "components": [{"type": "Collider", "size": [3, 1, 1], "friction": 0.8}]}]})");
  }
  VehicleController& car() { return component<VehicleController>("/Car"); }
  ContactLog& contacts() { return component<ContactLog>("/Car"); }
};

TEST_F(Drive, ThroughTheBayTheJudgeSeesStaysForTheOverlapThenOneExit) {
  loadLot();
  float speedSum = 0.0f;
  int stayTicks = 0;
  for (int i = 0; i < 300; ++i) {  // 6 s: past the bay, short of the hurdle
    car().setGas(cruiseGas(car().speedKmh()));
    // Remembering the size first limits the check below to entries this frame added, and a grown
    // list also means back() has an element.
    const std::size_t before = contacts().entries.size();
    frame();
    if (contacts().entries.size() > before && contacts().entries.back().kind == 's') {
      speedSum += car().speedKmh();
      ++stayTicks;
    }
  }
  // Without one stay the average below would divide by zero.
  ASSERT_GT(stayTicks, 0);
  const float speed = speedSum / static_cast<float>(stayTicks) / 3.6f;
  // The overlap lasts from the nose reaching the bay to the tail leaving it, 4.2 + 2 = 6.2 m. At 5
  // m/s that is 1.24 s, or 62 ticks; two ticks of tolerance cover the partly filled ticks at
  // either end.
  const float expected = (kCarLength + kBayLength) / speed / kTick;
  EXPECT_NEAR(static_cast<float>(contacts().count('s', "Park")), expected, 2.0f);
  EXPECT_EQ(contacts().count('x', "Park"), 1);
  EXPECT_EQ(contacts().count('e', "hurdle"), 0);
  EXPECT_GT(node("/Car").position().z, 20.0f + kBayLength / 2 + kCarLength / 2);
}

// The same drive on the car controller alone, with the bodies made in the same order.
physics::Pose driveWithoutScene(int cruiseTicks, int brakeTicks) {
  physics::World world;
  CarController car(world, VehicleSpec{}, physics::Pose{}, "Player");
  physics::BodyDesc ground;
  ground.pose.position = {0.0f, -0.5f, 0.0f};
  ground.colliders.push_back({});
  ground.colliders[0].size = {400.0f, 1.0f, 400.0f};
  ground.colliders[0].friction = 0.9f;
  world.addBody(ground);
  physics::BodyDesc bay;
  bay.trigger = true;
  bay.pose.position = {0.0f, 1.0f, 20.0f};
  bay.colliders.push_back({});
  bay.colliders[0].size = {4.0f, 2.0f, 2.0f};
  world.addBody(bay);
  physics::BodyDesc hurdle;
  hurdle.pose.position = {0.0f, 0.5f, 60.0f};
  hurdle.colliders.push_back({});
  hurdle.colliders[0].size = {3.0f, 1.0f, 1.0f};
  hurdle.colliders[0].friction = 0.8f;
  world.addBody(hurdle);
  for (int i = 0; i < cruiseTicks + brakeTicks; ++i) {
    DriveInput in;
    if (i < cruiseTicks) {
      in.gas = cruiseGas(car.speedKmh());
    } else {
      in.brake = car.speedKmh() > 1.0f ? 1.0f : 0.0f;  // stop, not reverse
    }
    // The input is set before the step, as the scene test sets the pedals before frame(), so tick
    // i reads the speed at the same moment in both drives.
    car.setInput(in);
    world.step();
  }
  return car.pose();
}

TEST_F(Drive, TheCarEndsWhereTheControllerAloneWouldWithTheSameInputs) {
  loadLot();
  constexpr int kCruise = 250;
  constexpr int kBrake = 150;
  for (int i = 0; i < kCruise + kBrake; ++i) {
    if (i < kCruise) {
      car().setGas(cruiseGas(car().speedKmh()));
    } else {
      // A pedal keeps its last value between frames, so the gas left over from cruising has to be
      // released before braking.
      car().setGas(0.0f);
      car().setBrake(car().speedKmh() > 1.0f ? 1.0f : 0.0f);
    }
    frame();
  }
  const physics::Pose alone = driveWithoutScene(kCruise, kBrake);
  const glm::vec3 here = node("/Car").position();
  EXPECT_GT(here.z, 20.0f);
  EXPECT_NEAR(here.x, alone.position.x, 1e-4f);
  EXPECT_NEAR(here.y, alone.position.y, 1e-4f);
  EXPECT_NEAR(here.z, alone.position.z, 1e-4f);
  EXPECT_NEAR(std::abs(car().speedKmh()), 0.0f, 0.5f);
}

TEST_F(Drive, PushingAgainstTheHurdleForTwoSecondsIsOneCollision) {
  load(R"({"nodes": [)" + carNode() + "," + groundNode() + R"(,
    {"name": "Hurdle", "tag": "hurdle", "position": [0, 0.5, 8],
     "components": [{"type": "Collider", "size": [3, 1, 1], "friction": 0.8}]}]})");
  car().setGas(1.0f);
  int firstTouch = -1;
  // Waits for the first contact, then keeps pushing until 100 ticks past it: a touch at i = 60
  // ends the loop at i = 160. The limit of 200 applies to the total.
  for (int i = 0; i < 200 && (firstTouch < 0 || i < firstTouch + 100); ++i) {
    frame();
    if (firstTouch < 0 && !contacts().entries.empty()) firstTouch = i;
  }
  ASSERT_GE(firstTouch, 0);
  EXPECT_EQ(contacts().count('e', "hurdle"), 1);
  // One entry in total also means that standing on the ground and the lasting push add nothing to
  // the log.
  EXPECT_EQ(contacts().entries.size(), 1u);
  EXPECT_GT(contacts().entries[0].impactSpeed, 2.0f);
  EXPECT_LT(node("/Car").position().z, 8.0f);  // held by the hurdle
}

TEST_F(Drive, ACarPlacedByTheGameStartsStillAtItsNewPose) {
  loadLot();
  car().setGas(1.0f);
  frames(100);
  ASSERT_GT(car().speedKmh(), 10.0f);
  // Position and rotation are both written before the next frame and must count as a single
  // placement, so the counter is read first.
  const int placed = car().placements();
  scene::Node& self = node("/Car");
  const glm::quat heading = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  self.setPosition({30.0f, 0.0f, -10.0f});
  self.setRotation(heading);
  // With the gas still held the car would drive off from the new spot.
  car().setGas(0.0f);
  frame();
  EXPECT_EQ(car().placements(), placed + 1);
  EXPECT_NEAR(self.position().x, 30.0f, 0.01f);
  EXPECT_NEAR(self.position().z, -10.0f, 0.01f);
  EXPECT_NEAR(self.position().y, 0.0f, 0.05f);
  // A turn of 90 degrees about +Y takes the forward direction from +Z to +X.
  EXPECT_NEAR(glm::dot(self.forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
  EXPECT_LT(std::abs(car().speedKmh()), 0.5f);
  frames(50);  // and it stays there
  EXPECT_NEAR(self.position().x, 30.0f, 0.02f);
  EXPECT_NEAR(self.position().z, -10.0f, 0.02f);
}

TEST_F(Drive, AHiddenCarLeavesThePhysicsAndComesBackWhereItsNodeIs) {
  loadLot();
  frames(2);
  const std::size_t withCar = physics.bodyCount();
  scene::Node& self = node("/Car");
  self.setShown(false);
  // Hiding drops the controller at once, with no frame in between, so a pointer from car() must
  // not be kept across setShown.
  EXPECT_EQ(car().car(), nullptr);
  EXPECT_EQ(physics.bodyCount(), withCar - 1);
  // Moved while it has no body: showing it has to build the new body from the node's pose, not
  // from the pose it had before.
  self.setPosition({5.0f, 0.0f, 5.0f});
  self.setShown(true);
  ASSERT_NE(car().car(), nullptr);
  EXPECT_EQ(physics.bodyCount(), withCar);
  frame();
  EXPECT_NEAR(car().car()->pose().position.x, 5.0f, 0.01f);
  EXPECT_NEAR(car().car()->pose().position.z, 5.0f, 0.01f);
}

TEST_F(Drive, HidingTheBayWhileTheCarStandsInItIsAnExit) {
  loadLot();
  node("/Car").setPosition({0.0f, 0.0f, 20.0f});
  frames(5);
  ASSERT_GT(contacts().count('s', "Park"), 0);
  node("/Bay").setShown(false);
  frames(3);
  EXPECT_EQ(contacts().count('x', "Park"), 1);
  const int stays = contacts().count('s', "Park");
  frames(5);
  EXPECT_EQ(contacts().count('s', "Park"), stays);
}

TEST_F(Drive, WheelsFollowTheCarAndTheLightsShowItsState) {
  load(R"({"nodes": [)" + groundNode() + R"(,
    {"name": "Car", "components": [{"type": "VehicleController",
      "wheels": ["FL", "FR", "RL", "RR"], "brakeLights": "Brake", "reverseLights": "Reverse"}],
     "children": [{"name": "FL"}, {"name": "FR"}, {"name": "RL"}, {"name": "RR"},
                  {"name": "Brake"}, {"name": "Reverse"}]}]})");
  auto& c = car();
  frames(5);
  EXPECT_FALSE(node("/Car/Brake").shown());
  EXPECT_FALSE(node("/Car/Reverse").shown());
  const VehicleSpec standard;
  EXPECT_NEAR(node("/Car/FL").position().x, standard.track / 2, 0.01f);  // +X is the driver's left
  EXPECT_NEAR(node("/Car/FL").position().z, standard.wheelbase / 2, 0.01f);
  EXPECT_NEAR(node("/Car/RR").position().y, standard.wheelRadius, 0.03f);
  c.setSteer(1.0f);
  c.setBrake(1.0f);  // standing: drives backward
  frames(40);
  EXPECT_TRUE(node("/Car/Reverse").shown());
  // Steered right (toward -X): the axle turns with the wheel, whatever its spin.
  const glm::vec3 axle =
      glm::inverse(node("/Car").rotation()) * node("/Car/FL").rotation() * glm::vec3(1, 0, 0);
  ASSERT_GT(c.car()->steeringDeg(), 10.0f);
  // Undoing the car's rotation leaves steering and spin, and spin about the local X axis cannot
  // move that axis. At 30 degrees of steering to the right its z is sin 30 = 0.5.
  EXPECT_NEAR(axle.z, std::sin(glm::radians(c.car()->steeringDeg())), 1e-3f);
  c.setBrake(0.0f);
  c.setGas(1.0f);  // rolling backward: the gas pedal brakes
  frames(3);
  EXPECT_TRUE(node("/Car/Brake").shown());
}

}  // namespace
}  // namespace qv::vehicle
