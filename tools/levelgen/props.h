#pragma once
// Street furniture and the other small things of the three city areas, each with the collider
// a car bumps into. Positions are on the ground (y is the surface height).

#include <string>

#include <glm/vec3.hpp>

#include "levelgen/scene_part.h"

namespace qv::levelgen {

Part treeProp(std::string name, glm::vec3 at);
Part lampProp(std::string name, glm::vec3 at, float yaw);
Part benchProp(std::string name, glm::vec3 at, float yaw);
Part bollardProp(std::string name, glm::vec3 at);
Part planterProp(std::string name, glm::vec3 at);
// Hurdles: tagged "hurdle", so the parking judge counts a hit.
Part coneProp(std::string name, glm::vec3 at);
Part barrierProp(std::string name, glm::vec3 at, float yaw);
Part parkedCarProp(std::string name, glm::vec3 at, float yaw, const std::string& paint);
Part stallProp(std::string name, glm::vec3 at, float yaw, const std::string& awning);
// `layers` containers stacked, 6 m long along the yaw.
Part containerStack(std::string name, glm::vec3 at, float yaw, int layers, int seed);
Part crateStack(std::string name, glm::vec3 at, float yaw, int seed);
// A cargo ship moored along x, out of the cars' reach: hull, deck cargo, bridge and funnel.
Part mooredShip(std::string name, glm::vec3 at, int seed);
// The gantry itself is drawn by its prefab; its four legs are hit as boxes.
Part craneProp(std::string name, glm::vec3 at, float yaw);

// A paint from the list picked by `seed` (any int, negative too).
const std::string& pick(const std::vector<std::string>& list, int seed);

}  // namespace qv::levelgen
