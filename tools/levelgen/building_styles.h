#pragma once
// How each city area dresses a building. Every style keeps the one box collider of the
// footprint, so the streets, bays and routes are the same whatever the look: downtown builds
// brick blocks with ribbon windows and glass offices with floor bands, the harbour ribbed
// concrete sheds with loading doors, the market warm stone houses with awnings over their shop
// fronts and pitched tiled roofs. All of it is static scenery, batched by material.

#include <string>

#include <glm/vec3.hpp>

#include "levelgen/city_layout.h"
#include "levelgen/scene_part.h"

namespace qv::levelgen {

struct BuildingLot {
  std::string name;
  glm::vec3 base;  // centre of the footprint on the ground
  float width;     // along x
  float depth;     // along z
  float height;
  int seed;
  bool glass = false;  // an office of glass rather than the area's usual walls
};

Part styledBuilding(const std::string& area, const Palette& palette, const BuildingLot& lot);

// A downtown glass tower: glazing with the sky in it, a band every few floors and a crown.
Part glassTower(const BuildingLot& lot);

}  // namespace qv::levelgen
