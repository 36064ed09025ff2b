// The standard car on the test lot: each row drives a short script and measures one figure of
// its last phase.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "car_lot.h"

namespace qv::vehicle {
namespace {

using testing::kTick;

struct Phase {
  float seconds;  // or the longest it may take when untilStopped
  DriveInput input;
  // When set, the phase's gas, brake and boost are not used; just its steer is passed on.
  float cruiseKmh = 0.0f;  // > 0: gas held on and off at this speed instead of input.gas
  bool untilStopped = false;
};

enum class Measure {
  peakSpeed,     // km/h, the largest forward speed
  finalSpeed,    // km/h, signed
  distance,      // m travelled along the path
  drift,         // m between the first and last position
  turnDiameter,  // m, widest extent of the path after the first 4 s
};

// Both bounds are inclusive. The car's boost comes last, with a default, so that rows may leave it
// out.
struct Manoeuvre {
  const char* name;
  testing::Slope slope;
  std::vector<Phase> phases;
  Measure measure;
  float low;
  float high;
  float carBoost = 1.0f;  // VehicleSpec::boost
};

DriveInput gas(float amount = 1.0f, float boost = 1.0f) {
  DriveInput in;
  in.gas = amount;
  in.boost = boost;
  return in;
}
DriveInput brake() {
  DriveInput in;
  in.brake = 1.0f;
  return in;
}
DriveInput handbrake() {
  DriveInput in;
  in.handbrake = 1.0f;
  return in;
}
DriveInput steer(float amount) {
  DriveInput in;
  in.steer = amount;
  return in;
}

// Drives one phase tick by tick and returns the chosen figure for it. Earlier phases run through
// here too, for their effect on the car. The path opens with the position on entry, so n ticks
// give n + 1 points.
float measureLastPhase(physics::World& world, CarController& car, const Phase& phase,
                       Measure measure) {
  std::vector<glm::vec3> path{car.pose().position};
  // Starts from the entry speed, so a car that does nothing but slow down reports the speed it
  // came in with.
  float peak = car.speedKmh();
  const int ticks = testing::ticksFor(phase.seconds);
  bool stopped = false;
  for (int i = 0; i < ticks && !stopped; ++i) {
    DriveInput in = phase.input;
    // Worked out again each tick from the car's current state, because the gas has to go on and
    // off to hold the speed.
    if (phase.cruiseKmh > 0.0f) in = testing::cruise(car, phase.cruiseKmh, in.steer);
    car.setInput(in);
    world.step();
    path.push_back(car.pose().position);
    peak = std::max(peak, car.speedKmh());
    // Tested after the step, so a phase runs for at least one tick. Ending it below 0.5 km/h
    // matters for a held brake, which at standstill would go on to drive the car backwards.
    stopped = phase.untilStopped && std::abs(car.speedKmh()) < 0.5f;
  }
  // Running out of time gives infinity, which fails any finite upper bound, so a car that never
  // stops can't pass on the distance it happened to cover.
  if (phase.untilStopped && !stopped) return std::numeric_limits<float>::infinity();

  switch (measure) {
    case Measure::peakSpeed:
      return peak;
    case Measure::finalSpeed:
      return car.speedKmh();
    case Measure::distance: {
      float d = 0.0f;
      // Adds up the short straight pieces between ticks, so a curve counts in full, where drift
      // would give only the gap between its ends.
      for (std::size_t i = 1; i < path.size(); ++i) d += glm::length(path[i] - path[i - 1]);
      return d;
    }
    case Measure::drift:
      return glm::length(path.back() - path.front());
    case Measure::turnDiameter: {
      // Leaves out the run-in, while the car is still curving into its circle. A phase shorter
      // than 4 s would leave the box below inverted and give a hugely negative result, which fails
      // the lower bound.
      const std::size_t skip = static_cast<std::size_t>(testing::ticksFor(4.0f));
      glm::vec3 lo(std::numeric_limits<float>::max());
      glm::vec3 hi(std::numeric_limits<float>::lowest());
      for (std::size_t i = skip; i < path.size(); ++i) {
        lo = glm::min(lo, path[i]);
        hi = glm::max(hi, path[i]);
      }
      // For a full circle the x and z extents both equal the diameter, so the heading on entry
      // doesn't matter.
      return std::max(hi.x - lo.x, hi.z - lo.z);
    }
  }
  // Reached only with a value outside the enum; NaN compares false, so both bound checks fail.
  return std::numeric_limits<float>::quiet_NaN();
}

class Manoeuvres : public ::testing::TestWithParam<Manoeuvre> {};

TEST_P(Manoeuvres, StayWithinBounds) {
  const Manoeuvre& m = GetParam();
  physics::World world;
  testing::addGround(world, m.slope);
  VehicleSpec spec;
  spec.boost = m.carBoost;
  // The car is tilted with the ground so that its wheels meet the slope together.
  CarController car(world, spec, physics::Pose{glm::vec3(0.0f), m.slope.rotation()});
  testing::runTicks(world, testing::ticksFor(0.5f));  // settle on the springs
  // These phases just bring the car to its starting state and their results are dropped. A row
  // needs at least one phase, because back() is taken below.
  for (std::size_t i = 0; i + 1 < m.phases.size(); ++i) {
    measureLastPhase(world, car, m.phases[i], Measure::drift);
  }
  const float value = measureLastPhase(world, car, m.phases.back(), m.measure);
  EXPECT_GE(value, m.low);
  EXPECT_LE(value, m.high);
}

// Slope angles are signed: a first value of 8 points the car downhill and -8 uphill, while the
// second tilts the ground sideways.
constexpr testing::Slope kFlat{};
constexpr testing::Slope kSideSlope{0.0f, 8.0f};
constexpr testing::Slope kDownhill{8.0f, 0.0f};
constexpr testing::Slope kUphill{-8.0f, 0.0f};

// The turning rows follow from the lock at speed. At 8 km/h it is 35 - 23 * 8 / 50 = 31.3 degrees;
// at 25 km/h it is 23.5, and 2 * 2.6 / tan(23.5) gives about 12 m, inside 11 to 16. The parking
// rows spend a first phase of one second letting the car come to rest, so that second isn't
// counted in the 5 cm allowed over the next ten.
INSTANTIATE_TEST_SUITE_P(
    Table, Manoeuvres,
    ::testing::Values(
        // Top speed is 40 km/h: reached in about 3 s, never passed.
        Manoeuvre{"FullGasThreeSeconds", kFlat, {{3.0f, gas()}}, Measure::peakSpeed, 36.0f, 40.5f},
        Manoeuvre{"FullGasHoldsTheCap", kFlat, {{8.0f, gas()}}, Measure::finalSpeed, 38.5f, 40.5f},
        Manoeuvre{"BoostRaisesTheCap",
                  kFlat,
                  {{8.0f, gas(1.0f, 2.0f)}},
                  Measure::peakSpeed,
                  60.0f,
                  80.5f},
        // The car's boost times the driver's, capped at 2.5: 100 km/h at most.
        Manoeuvre{"CarAndDriverBoostMultiply",
                  kFlat,
                  {{5.0f, gas(1.0f, 2.0f)}},
                  Measure::peakSpeed,
                  85.0f,
                  100.5f,
                  1.5f},
        // 9000 N on 1200 kg from 40 km/h: about 8 m.
        Manoeuvre{"BrakingFromTopSpeed",
                  kFlat,
                  {{3.0f, gas()}, {5.0f, brake(), 0.0f, true}},
                  Measure::distance,
                  5.0f,
                  10.0f},
        Manoeuvre{"BrakeHeldReversesAfterTheStop",
                  kFlat,
                  {{3.0f, gas()}, {8.0f, brake()}},
                  Measure::finalSpeed,
                  -15.5f,
                  -13.5f},
        Manoeuvre{"GasBrakesWhileReversing",
                  kFlat,
                  {{4.0f, brake()}, {5.0f, gas(), 0.0f, true}},
                  Measure::distance,
                  0.5f,
                  3.0f},
        Manoeuvre{"CoastsToAStop",
                  kFlat,
                  {{1.0f, gas()}, {20.0f, DriveInput{}, 0.0f, true}},
                  Measure::distance,
                  4.0f,
                  14.0f},
        // Wheelbase 2.6 m at about 31 degrees of lock: a 9 m circle.
        Manoeuvre{"FullLockTurningCircle",
                  kFlat,
                  {{2.0f, DriveInput{}, 8.0f}, {20.0f, steer(1.0f), 8.0f}},
                  Measure::turnDiameter,
                  7.5f,
                  11.0f},
        Manoeuvre{"LockNarrowsWithSpeed",
                  kFlat,
                  {{3.0f, DriveInput{}, 25.0f}, {20.0f, steer(-1.0f), 25.0f}},
                  Measure::turnDiameter,
                  11.0f,
                  16.0f},
        Manoeuvre{"NoInputOnSideSlope",
                  kSideSlope,
                  {{1.0f, DriveInput{}}, {10.0f, DriveInput{}}},
                  Measure::drift,
                  0.0f,
                  0.05f},
        Manoeuvre{"HandbrakeOnSideSlope",
                  kSideSlope,
                  {{1.0f, handbrake()}, {10.0f, handbrake()}},
                  Measure::drift,
                  0.0f,
                  0.05f},
        Manoeuvre{"NoInputFacingDownhill",
                  kDownhill,
                  {{1.0f, DriveInput{}}, {10.0f, DriveInput{}}},
                  Measure::drift,
                  0.0f,
                  0.05f},
        Manoeuvre{"HandbrakeFacingDownhill",
                  kDownhill,
                  {{1.0f, handbrake()}, {10.0f, handbrake()}},
                  Measure::drift,
                  0.0f,
                  0.05f},
        // The parked hold lets go as soon as the driver asks for motion.
        Manoeuvre{"PullsAwayUphill",
                  kUphill,
                  {{1.0f, DriveInput{}}, {3.0f, gas()}},
                  Measure::distance,
                  8.0f,
                  25.0f}),
    testing::ByName());

}  // namespace
}  // namespace qv::vehicle
