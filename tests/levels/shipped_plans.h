#pragma once
// The level plans the game ships (assets/levels/missionN.json), read once per test process.

#include "levelgen/level_plan.h"

namespace qv::levels {

// Throws std::runtime_error with the plan's first problem when it does not read.
const levelgen::MissionPlan& shippedPlan(int mission);

}  // namespace qv::levels
