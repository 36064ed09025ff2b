#pragma once
// One level as a tree of parts: its layout (a static batch), its start point as the level
// node's second child, the bay with its "Park" trigger, its lines (a lit set for a car standing
// in it) and the guide arrow over it.

#include <string>

#include <glm/vec3.hpp>

#include "levelgen/level_plan.h"
#include "levelgen/scene_part.h"

namespace qv::levelgen {

// The painted lines are this wide, centred on the bay's edges; the "Park" trigger fills the
// bay up to their inner edges, and the parking judge wants every tyre inside its footprint.
inline constexpr float kBayLineWidth = 0.16f;
inline constexpr float kTriggerHeight = 1.2f;
// The guide arrow's tip rests this high over the bay: above the chase camera's line of sight to
// any car roof (so it never cuts the car from view), and low enough that, over a car in its
// bay, the resting arrow shows below the top bar.
inline constexpr float kArrowHeight = 2.6f;

// The component that makes a node and everything below it one static body.
nlohmann::ordered_json staticCompound();

// Full size of the "Park" trigger box of a bay.
glm::vec3 triggerSize(const Bay& bay);

// `area` picks the look; `arrowPrefab` is the guide arrow hung over the bay (none when empty,
// as in a bare physics check).
Part levelPart(const LevelPlan& level, const std::string& area, const std::string& arrowPrefab);

}  // namespace qv::levelgen
