#pragma once
// One landmark a city area, tall enough to be seen over the blocks from most of its levels:
// downtown's spire tower, the harbour's big gantry crane on the quay, the market's clock
// tower. Static scenery; each keeps a simple collider where a car could reach it.

#include <string>

#include <glm/vec3.hpp>

#include "levelgen/scene_part.h"

namespace qv::levelgen {

// A stepped glass tower on a 20 m square footprint (hit as that box) with a spire and a beacon.
Part spireTower(std::string name, glm::vec3 at);
// A ship-to-shore crane: a portal on four legs (hit as boxes) whose boom reaches out along
// +z from the yaw, over the water, and back over the quay.
Part gantryCrane(std::string name, glm::vec3 at, float yaw);
// A stone clock tower with four lit faces and a pyramid roof, hit as its shaft.
Part clockTower(std::string name, glm::vec3 at);

}  // namespace qv::levelgen
