/*
 * Checks the rules that turn driver input into car commands, with no world or car built. Pedals
 * are read by the direction of travel: the one against the motion brakes, the other drives, and
 * near standstill a pressed pedal picks the gear. Further tests pin input clamping, the fading of
 * steering lock and engine force with speed, and stepping towards a target.
 */
#include "platform/vehicle/drive_logic.h"

#include <gtest/gtest.h>

#include <limits>

#include "car_lot.h"

namespace qv::vehicle {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Throttle carries no sign, the direction is in gear alone: half brake while rolling back gives
// throttle 0.5 in reverse.
struct PedalCase {
  const char* name;
  float gas;
  float brake;
  float speedKmh;
  Gear gearBefore;
  Gear gear;
  float throttle;
  float brakeOut;
};

class Pedals : public ::testing::TestWithParam<PedalCase> {};

TEST_P(Pedals, BrakeOrDriveByDirectionOfTravel) {
  const PedalCase& c = GetParam();
  DriveInput in;
  in.gas = c.gas;
  in.brake = c.brake;
  const DriveCommand cmd = resolvePedals(in, c.speedKmh, c.gearBefore, 1.0f);
  EXPECT_EQ(cmd.gear, c.gear);
  EXPECT_FLOAT_EQ(cmd.throttle, c.throttle);
  EXPECT_FLOAT_EQ(cmd.brake, c.brakeOut);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pedals,
    ::testing::Values(
        PedalCase{"GasAtRest", 0.7f, 0, 0, Gear::forward, Gear::forward, 0.7f, 0},
        PedalCase{"GasRollingForward", 1, 0, 20, Gear::forward, Gear::forward, 1, 0},
        PedalCase{"GasRollingBackBrakes", 0.6f, 0, -5, Gear::reverse, Gear::reverse, 0, 0.6f},
        PedalCase{"GasNearlyStoppedInReverseDrives", 1, 0, -0.5f, Gear::reverse, Gear::forward, 1,
                  0},
        PedalCase{"BrakeRollingForwardBrakes", 0, 0.8f, 10, Gear::forward, Gear::forward, 0, 0.8f},
        PedalCase{"BrakeJustAboveStandstillBrakes", 0, 1, 1.5f, Gear::forward, Gear::forward, 0, 1},
        PedalCase{"BrakeAtStandstillReverses", 0, 1, 0.5f, Gear::forward, Gear::reverse, 1, 0},
        PedalCase{"BrakeRollingBackDrivesBack", 0, 0.5f, -8, Gear::reverse, Gear::reverse, 0.5f, 0},
        PedalCase{"BothPedalsHold", 0.4f, 0.9f, 0, Gear::reverse, Gear::reverse, 0, 0.9f},
        PedalCase{"NoPedalsKeepsTheGear", 0, 0, -3, Gear::reverse, Gear::reverse, 0, 0},
        PedalCase{"NaNGasIsNoGas", kNaN, 0, 5, Gear::forward, Gear::forward, 0, 0}),
    testing::ByName());

TEST(DriveInput, ClampsToRangesAndNeutralisesGarbage) {
  DriveInput wild;
  wild.gas = 3.0f;
  wild.brake = -1.0f;
  wild.steer = -7.0f;
  wild.handbrake = kNaN;
  wild.boost = 9.0f;
  const DriveInput in = clampInput(wild);
  EXPECT_EQ(in.gas, 1.0f);
  EXPECT_EQ(in.brake, 0.0f);
  EXPECT_EQ(in.steer, -1.0f);
  EXPECT_EQ(in.handbrake, 0.0f);
  EXPECT_EQ(in.boost, kMaxBoost);
  wild.boost = 0.2f;
  EXPECT_EQ(clampInput(wild).boost, 1.0f);
}

struct SpeedCase {
  float speedKmh;
  float steerLimitDeg;
  float taper;      // cap 40 km/h
  float overspeed;  // cap 40 km/h
};

class SpeedRules : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedRules, SteeringNarrowsAndEngineFadesNearTheCap) {
  const SpeedCase& c = GetParam();
  const VehicleSpec spec;  // 35 degrees at rest, 12 from 50 km/h
  EXPECT_NEAR(steeringLimitDeg(spec, c.speedKmh), c.steerLimitDeg, 1e-4f);
  EXPECT_NEAR(engineTaper(c.speedKmh, 40.0f), c.taper, 1e-5f);
  EXPECT_NEAR(overspeedBrake(c.speedKmh, 40.0f), c.overspeed, 1e-5f);
}

// Lock falls in a straight line with the size of the speed: at 36 km/h it is 35 - 23 * 36 / 50 =
// 18.44. Engine force fades over the last tenth below the cap, from 1 at 36 to 0 at 40; above the
// cap braking sets in, 0.25 at 42.
INSTANTIATE_TEST_SUITE_P(Table, SpeedRules,
                         ::testing::Values(SpeedCase{0, 35, 1, 0}, SpeedCase{-25, 23.5f, 1, 0},
                                           SpeedCase{36, 18.44f, 1, 0},
                                           SpeedCase{38, 17.52f, 0.5f, 0},
                                           SpeedCase{40, 16.6f, 0, 0},
                                           SpeedCase{42, 15.68f, 0, 0.25f},
                                           SpeedCase{80, 12, 0, 0.5f}));

// The step is a positive size whichever way the target lies; 0.9 + 0.3 would pass 1.0, so the
// target itself comes back.
TEST(DriveLogic, ApproachNeverOvershoots) {
  EXPECT_FLOAT_EQ(approach(0.0f, 1.0f, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(approach(0.9f, 1.0f, 0.3f), 1.0f);
  EXPECT_FLOAT_EQ(approach(0.0f, -1.0f, 0.3f), -0.3f);
  EXPECT_FLOAT_EQ(approach(-0.9f, -1.0f, 0.3f), -1.0f);
}

}  // namespace
}  // namespace qv::vehicle
