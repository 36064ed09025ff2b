#pragma once
// A level driven by the autopilot in a bare physics World: the level's colliders, the car
// core, and the parking rules counted the way the judge counts them (the tyres inside the
// bay's lines, the car along the bay). Quick to run, so layouts
// and routes can be tried before the scene is written.

#include <string>

#include "levelgen/level_plan.h"
#include "platform/vehicle/vehicle_spec.h"

namespace qv::levels {

struct BareResult {
  float parkedAt = -1.0f;  // seconds from the start when the bay's bar ran empty; -1 never
  int hurdleHits = 0;
  bool routeDone = false;
  glm::vec2 finalPosition{0.0f};
  float finalHeadingDeg = 0.0f;
  std::string firstHit;  // tag and place of the first collision, for finding what was hit
};

BareResult runBare(const levelgen::MissionPlan& mission, const levelgen::LevelPlan& level,
                   const vehicle::VehicleSpec& handling, float seconds);

}  // namespace qv::levels
