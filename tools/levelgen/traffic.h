#pragma once
// A vehicle of a level's traffic: the area's look (a car downtown, a lorry at the harbour, a
// delivery van at the market) on a kinematic body tagged "hurdle", so that running into it is a
// hit, with the TrafficCar component that drives it along its path and waits for whatever is in
// its way.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "levelgen/level_plan.h"
#include "levelgen/scene_part.h"

namespace qv::levelgen {

inline constexpr float kTrafficKmh = 20.0f;

// The piece's path on the ground: `at`, the `via` points, `to`.
std::vector<glm::vec2> trafficPath(const Piece& piece);

// Stands at `at`, facing along the first leg of its path; `paint` colours its body.
Part trafficProp(std::string name, const Piece& piece, const std::string& area,
                 const std::string& paint);

}  // namespace qv::levelgen
