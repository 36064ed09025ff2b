// What the car tells the game: pose, wheels, lights, slip, flags, reset.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "car_lot.h"
#include "platform/log/log.h"

namespace qv::vehicle {
namespace {

// Members initialise in this order, so the world exists before the car that drives in it and
// outlives it.
struct Lot {
  physics::World world;
  CarController car;
  // The comma expression adds the ground first and then yields the world, so the ground is there
  // before the car's constructor runs.
  explicit Lot(const VehicleSpec& spec = {}, const physics::Pose& start = {})
      : car((testing::addGround(world), world), spec, start) {}
  // The input is set once and stays in force for the whole time. Speed, gear and steering carry
  // over to the next call, which lets a test build up a situation in steps.
  void drive(const DriveInput& in, float seconds) {
    car.setInput(in);
    testing::runTicks(world, testing::ticksFor(seconds));
  }
};

DriveInput pedal(float gas, float brake, float steer = 0.0f) {
  DriveInput in;
  in.gas = gas;
  in.brake = brake;
  in.steer = steer;
  return in;
}

// Wheel rotation relative to the chassis, split into steering (about Y) and spin (about X).
struct WheelAngles {
  float steer;
  float spin;
};

// Spin turns the wheel about its axle and leaves the axle's direction alone, so the axle shows the
// steering by itself: a turn by s about Y takes (1, 0, 0) to (cos s, 0, -sin s), and 30 degrees
// gives (0.87, 0, -0.5). Undoing that turn leaves the spin, which takes up to (0, cos, sin). Both
// angles are radians from -pi to pi, so full turns are lost.
WheelAngles anglesOf(const CarController& car, int wheel) {
  // Fraction 1 asks for the wheel at the latest tick, to match chassisPose.
  const glm::quat local =
      glm::inverse(car.chassisPose().rotation) * car.wheelPose(wheel, 1.0f).rotation;
  const glm::vec3 axle = local * glm::vec3(1, 0, 0);
  const glm::quat unsteered =
      glm::inverse(glm::angleAxis(std::atan2(-axle.z, axle.x), glm::vec3(0, 1, 0))) * local;
  const glm::vec3 up = unsteered * glm::vec3(0, 1, 0);
  return {std::atan2(-axle.z, axle.x), std::atan2(up.z, up.y)};
}

TEST(CarOutputs, StandsOnItsWheelsAtTheStartPoint) {
  const physics::Pose start = physics::Pose::yawed({5, 0, -3}, 30);
  Lot lot({}, start);
  testing::runTicks(lot.world, testing::ticksFor(1.0f));
  const CarController& car = lot.car;
  EXPECT_LT(glm::length(car.pose().position - start.position), 0.02f);
  EXPECT_NEAR(car.chassisPose().position.y, car.spec().restHeight(), 0.02f);
  EXPECT_EQ(car.wheelsOnGround(), 4);
  EXPECT_TRUE(car.parked());
  EXPECT_NEAR(car.speedKmh(), 0.0f, 0.05f);
  const auto mounts = car.spec().wheelMounts();
  for (int w = 0; w < kWheelCount; ++w) {
    const glm::vec3 centre = car.wheelPose(w, 0.5f).position;
    EXPECT_NEAR(centre.y, car.spec().wheelRadius, 0.02f) << w;
    const glm::vec3 mount = car.chassisPose().transformPoint(mounts[static_cast<std::size_t>(w)]);
    EXPECT_NEAR(centre.x, mount.x, 0.01f) << w;
    EXPECT_NEAR(centre.z, mount.z, 0.01f) << w;
  }
  // One past the last wheel: this index out of range gives a pose at the origin.
  EXPECT_EQ(car.wheelPose(kWheelCount, 0.0f).position, glm::vec3(0.0f));
}

TEST(CarOutputs, WheelsSpinWithTravel) {
  Lot lot;
  testing::runTicks(lot.world, testing::ticksFor(0.5f));
  const float startZ = lot.car.pose().position.z;
  // Creep forward about 0.6 m: less than half a turn, so the angle is unambiguous.
  while (lot.car.pose().position.z - startZ < 0.6f) {
    lot.car.setInput(testing::cruise(lot.car, 3.0f));
    lot.world.step();
  }
  const float travelled = lot.car.pose().position.z - startZ;
  for (int w = 0; w < kWheelCount; ++w) {
    EXPECT_NEAR(anglesOf(lot.car, w).spin, travelled / lot.car.spec().wheelRadius, 0.1f) << w;
  }
}

TEST(CarOutputs, SteeringRightTurnsTheFrontWheelsAndTheCarRight) {
  Lot lot;
  lot.drive(pedal(0, 0, 1.0f), 0.5f);
  // steeringDeg is positive to the right, while the same turn about Y is negative, hence the minus
  // sign below.
  EXPECT_NEAR(lot.car.steeringDeg(), lot.car.spec().maxSteerDeg, 0.5f);
  // The driver's right is the car's -X: a right-turned wheel's axle swings its front to -X.
  for (int w : {kFrontLeft, kFrontRight}) {
    EXPECT_NEAR(anglesOf(lot.car, w).steer, -glm::radians(lot.car.spec().maxSteerDeg), 0.01f);
  }
  for (int w : {kRearLeft, kRearRight}) EXPECT_NEAR(anglesOf(lot.car, w).steer, 0.0f, 1e-4f);
  lot.drive(pedal(0.5f, 0, 1.0f), 2.0f);
  EXPECT_LT(lot.car.pose().transformVector({0, 0, 1}).x, -0.3f);
  EXPECT_LT(lot.car.pose().position.x, -0.5f);
}

TEST(CarOutputs, SteeringTurnsAtItsSetSpeed) {
  Lot lot;
  lot.drive(pedal(0, 0, -1.0f), 0.1f);  // 150 deg/s for 5 ticks
  // Checks the rate, so the time must be too short to reach full lock: 5 ticks of 0.02 s at 150
  // deg/s make 15 degrees.
  EXPECT_NEAR(lot.car.steeringDeg(), -15.0f, 0.01f);
}

// The script is played step by step on one car; only the lights at its end are compared.
struct LightsCase {
  const char* name;
  std::vector<std::pair<DriveInput, float>> script;
  bool brakeLights;
  bool reverseLights;
};

class Lights : public ::testing::TestWithParam<LightsCase> {};

TEST_P(Lights, FollowThePedalsAndTheGear) {
  Lot lot;
  for (const auto& [input, seconds] : GetParam().script) lot.drive(input, seconds);
  EXPECT_EQ(lot.car.brakeLightsOn(), GetParam().brakeLights);
  EXPECT_EQ(lot.car.reverseLightsOn(), GetParam().reverseLights);
}

// Held from standstill, the brake pedal drives the car backwards, and gas then acts as the brake:
// after 0.2 s of it both lights are on. Four seconds of gas outlast the reversing, and the car
// ends up in forward gear with both off.
INSTANTIATE_TEST_SUITE_P(
    Table, Lights,
    ::testing::Values(
        LightsCase{"Accelerating", {{pedal(1, 0), 1.0f}}, false, false},
        LightsCase{"BrakingForward", {{pedal(1, 0), 2.0f}, {pedal(0, 1), 0.3f}}, true, false},
        LightsCase{"Reversing", {{pedal(0, 1), 3.0f}}, false, true},
        LightsCase{"GasWhileReversing", {{pedal(0, 1), 3.0f}, {pedal(1, 0), 0.2f}}, true, true},
        LightsCase{"CoastingBackward", {{pedal(0, 1), 3.0f}, {pedal(0, 0), 0.5f}}, false, true},
        LightsCase{"ForwardAgain", {{pedal(0, 1), 3.0f}, {pedal(1, 0), 4.0f}}, false, false}),
    testing::ByName());

TEST(CarOutputs, HandbrakeTurnSlidesOnLockedRearWheels) {
  Lot lot;
  lot.drive(pedal(1, 0), 3.0f);
  EXPECT_LT(lot.car.slipAmount(), 0.1f);
  DriveInput in;
  in.handbrake = 1.0f;
  in.steer = 1.0f;
  lot.car.setInput(in);
  float slip = 0.0f;
  lot.world.step();
  // Spin is read one tick after the handbrake goes on, so the rear wheels are already locked and
  // can be compared exactly.
  const float rearSpin = anglesOf(lot.car, kRearLeft).spin;
  const float frontSpin = anglesOf(lot.car, kFrontLeft).spin;
  for (int i = 0; i < testing::ticksFor(1.0f); ++i) {
    lot.world.step();
    slip = std::max(slip, lot.car.slipAmount());
  }
  EXPECT_GT(slip, 0.3f);
  EXPECT_FLOAT_EQ(anglesOf(lot.car, kRearLeft).spin, rearSpin);
  EXPECT_NE(anglesOf(lot.car, kFrontLeft).spin, frontSpin);
}

struct DriveCase {
  const char* name;
  DriveWheels drive;
  float handbrake;
  float minKmh;
  float maxKmh;
};

class DrivenWheels : public ::testing::TestWithParam<DriveCase> {};

// The handbrake declutches the rear axle, so a rear-driven car cannot pull against it.
TEST_P(DrivenWheels, PullTheCarUnlessDeclutched) {
  VehicleSpec spec;
  spec.drive = GetParam().drive;
  Lot lot(spec);
  DriveInput in;
  in.gas = 1.0f;
  in.handbrake = GetParam().handbrake;
  lot.drive(in, 2.0f);
  EXPECT_GE(lot.car.speedKmh(), GetParam().minKmh);
  EXPECT_LE(lot.car.speedKmh(), GetParam().maxKmh);
}

// Against the handbrake, front drive keeps 5000 - 3500 = 1500 N, about a third of the full pull,
// and a third of 25 to 31 km/h lies well within 4 to 15. Rear drive is cut off from its wheels, so
// the car stands still.
INSTANTIATE_TEST_SUITE_P(
    Table, DrivenWheels,
    ::testing::Values(DriveCase{"Front", DriveWheels::front, 0, 25, 31},
                      DriveCase{"Rear", DriveWheels::rear, 0, 25, 31},
                      DriveCase{"All", DriveWheels::all, 0, 25, 31},
                      // Half the handbrake (3500 N) against the 5000 N engine.
                      DriveCase{"FrontAgainstHandbrake", DriveWheels::front, 0.5f, 4, 15},
                      DriveCase{"RearAgainstHandbrake", DriveWheels::rear, 0.5f, -0.5f, 0.5f}),
    testing::ByName());

// drivenByComputer shuts out the player but not setInput, which still moves the car. With
// canBeControlled false, setInput no longer moves it.
struct FlagCase {
  const char* name;
  bool canBeControlled;
  bool drivenByComputer;
  bool acceptsPlayer;
  bool moves;  // with full gas applied
};

class Flags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(Flags, DecideWhoDrives) {
  Lot lot;
  lot.car.setCanBeControlled(GetParam().canBeControlled);
  lot.car.setDrivenByComputer(GetParam().drivenByComputer);
  EXPECT_EQ(lot.car.acceptsPlayerInput(), GetParam().acceptsPlayer);
  lot.drive(pedal(1, 0), 1.0f);
  EXPECT_EQ(lot.car.speedKmh() > 5.0f, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Table, Flags,
                         ::testing::Values(FlagCase{"Player", true, false, true, true},
                                           FlagCase{"Computer", true, true, false, true},
                                           FlagCase{"Locked", false, false, false, false}),
                         testing::ByName());

TEST(CarOutputs, ResetStandsTheCarAtTheNewPoseInForwardGear) {
  Lot lot;
  lot.drive(pedal(0, 1, 1.0f), 3.0f);
  ASSERT_TRUE(lot.car.reverseLightsOn());
  const physics::Pose start = physics::Pose::yawed({20, 0, 20}, -90);
  lot.car.reset(start);
  // Checked before any further step, so reset itself must clear these.
  EXPECT_EQ(lot.car.speedKmh(), 0.0f);
  EXPECT_FALSE(lot.car.reverseLightsOn());
  EXPECT_EQ(lot.car.steeringDeg(), 0.0f);
  EXPECT_EQ(lot.car.input().brake, 0.0f);
  // No smear from the old place in the wheel visuals either.
  EXPECT_LT(glm::length(lot.car.wheelPose(kFrontLeft, 0.0f).position - start.position), 3.0f);
  testing::runTicks(lot.world, testing::ticksFor(1.0f));
  EXPECT_LT(glm::length(lot.car.pose().position - start.position), 0.02f);
  EXPECT_NEAR(lot.car.pose().transformVector({0, 0, 1}).x, -1.0f, 1e-3f);
  log::CaptureSink sink;
  // A NaN position is refused with a log line, and the car stays where it was.
  lot.car.reset(physics::Pose{glm::vec3(std::nanf("")), {}});
  EXPECT_TRUE(sink.contains("non-finite"));
  EXPECT_LT(glm::length(lot.car.pose().position - start.position), 0.02f);
}

TEST(CarOutputs, BadSpecFallsBackToTheStandardCar) {
  VehicleSpec broken;
  broken.mass = -5.0f;
  // The sink has to exist before the Lot, since the car checks its description on construction.
  log::CaptureSink sink;
  Lot lot(broken);
  EXPECT_TRUE(sink.contains("bad car description"));
  EXPECT_EQ(lot.car.spec().mass, VehicleSpec{}.mass);
  lot.drive(pedal(1, 0), 1.0f);
  EXPECT_GT(lot.car.speedKmh(), 5.0f);
}

TEST(CarOutputs, InterpolatedPoseRunsFromTheLastTickToThisOne) {
  Lot lot;
  lot.drive(pedal(1, 0), 1.0f);
  const physics::Pose before = lot.car.pose();
  lot.world.step();
  EXPECT_NEAR(lot.car.interpolatedPose(0.0f).position.z, before.position.z, 1e-4f);
  EXPECT_EQ(lot.car.interpolatedPose(1.0f).position, lot.car.pose().position);
  // Shows that the two ends really differ; with a car at rest, fractions 0 and 1 would both pass
  // on the same pose.
  EXPECT_GT(lot.car.pose().position.z, before.position.z + 0.05f);
}

}  // namespace
}  // namespace qv::vehicle
