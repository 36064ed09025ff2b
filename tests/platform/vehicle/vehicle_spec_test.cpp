/*
 * Checks that validateVehicleSpec names what is wrong with a car and that the default car is
 * consistent. Each table row breaks a default car in one way and looks for a given word in the
 * error text. The last test expects an empty error for the untouched default, then compares its
 * wheel mounts and spring compression with its own figures.
 */
#include "platform/vehicle/vehicle_spec.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "car_lot.h"

namespace qv::vehicle {
namespace {

struct BadCar {
  const char* name;
  // Edits a default car in place. It should break a single rule, so that the message found can
  // only come from that rule.
  std::function<void(VehicleSpec&)> spoil;
  const char* message;
};

class CarDescriptionErrors : public ::testing::TestWithParam<BadCar> {};

TEST_P(CarDescriptionErrors, AreNamed) {
  VehicleSpec spec;
  GetParam().spoil(spec);
  const std::string error = validateVehicleSpec(spec);
  // A substring match, so the wording around the key word is free to change.
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CarDescriptionErrors,
    ::testing::Values(
        BadCar{"NoMass", [](VehicleSpec& s) { s.mass = 0; }, "mass"},
        BadCar{"NaNEngine", [](VehicleSpec& s) { s.engineForce = std::nanf(""); }, "engine"},
        BadCar{"FlatChassis", [](VehicleSpec& s) { s.chassisSize.y = 0; }, "chassis"},
        BadCar{"NegativeResistance", [](VehicleSpec& s) { s.rollingResistance = -1; },
               "rolling resistance"},
        BadCar{"GripAboveOne", [](VehicleSpec& s) { s.handbrakeGrip = 1.5f; }, "handbrake grip"},
        BadCar{"SteeringWidensWithSpeed", [](VehicleSpec& s) { s.steerAtSpeedDeg = 40; }, "narrow"},
        BadCar{"BoostBelowOne", [](VehicleSpec& s) { s.boost = 0.5f; }, "boost"},
        BadCar{"NoWheelbase", [](VehicleSpec& s) { s.wheelbase = 0; }, "wheelbase"},
        BadCar{"WheelAtInfinity",
               [](VehicleSpec& s) {
                 // The mounts are filled in first so that the next line has an element to write
                 // to; one infinite coordinate on one wheel must then be enough for an error.
                 s.wheelPositions = VehicleSpec{}.wheelMounts();
                 (*s.wheelPositions)[2].z = std::numeric_limits<float>::infinity();
               },
               "wheel position"}),
    testing::ByName());

TEST(VehicleSpec, DefaultCarIsValidWithWheelsAtTheCorners) {
  const VehicleSpec spec;
  EXPECT_EQ(validateVehicleSpec(spec), "");
  const auto m = spec.wheelMounts();
  // +Z forward, +X to the driver's left.
  EXPECT_GT(m[kFrontLeft].z, 0.0f);
  EXPECT_GT(m[kFrontLeft].x, 0.0f);
  EXPECT_LT(m[kFrontRight].x, 0.0f);
  EXPECT_LT(m[kRearLeft].z, 0.0f);
  EXPECT_FLOAT_EQ(m[kFrontLeft].z - m[kRearLeft].z, spec.wheelbase);
  EXPECT_FLOAT_EQ(m[kFrontLeft].x - m[kFrontRight].x, spec.track);
  // Weight 1200 * 9.81 on four springs of 30 * 1200 N/m: 8 cm each.
  EXPECT_NEAR(spec.staticCompression(), 0.0818f, 1e-3f);
}

}  // namespace
}  // namespace qv::vehicle
