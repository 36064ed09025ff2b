#pragma once
// The test lot: flat or sloped ground, hurdles, parking bays and a few ways to drive.

#include <string>

#include <gtest/gtest.h>

#include "platform/physics/world.h"
#include "platform/vehicle/car_controller.h"

namespace qv::vehicle::testing {

// Names parameterised cases after their `name` field.
struct ByName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& p) const {
    return p.param.name;
  }
};

// Tilt of the ground: pitch about X (positive: +Z runs downhill), roll about Z (positive:
// +X runs downhill).
struct Slope {
  float pitchDeg = 0.0f;
  float rollDeg = 0.0f;
  [[nodiscard]] glm::quat rotation() const;
};

// A 400 x 1 x 400 m slab whose top face passes through the origin.
physics::BodyId addGround(physics::World& world, const Slope& slope = {});
physics::BodyId addBox(physics::World& world, const glm::vec3& centre, const glm::vec3& size,
                       const std::string& tag = "hurdle",
                       physics::BodyType type = physics::BodyType::fixed, float mass = 0.0f);
physics::BodyId addTrigger(physics::World& world, const glm::vec3& centre, const glm::vec3& size,
                           const std::string& tag = "Park");

void runTicks(physics::World& world, int ticks);
// Gas on and off to hold `kmh` (a test driver, not part of the car).
DriveInput cruise(const CarController& car, float kmh, float steer = 0.0f);

inline constexpr float kTick = physics::World::kTickSeconds;
inline int ticksFor(float seconds) {
  return static_cast<int>(seconds / kTick + 0.5f);
}

}  // namespace qv::vehicle::testing
