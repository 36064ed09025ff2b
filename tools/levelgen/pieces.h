#pragma once
// Turns plan pieces into parts: the city grid, buildings, walls, hurdles, parked cars, the
// traffic, props.

#include <string>
#include <vector>

#include "levelgen/level_plan.h"
#include "levelgen/scene_part.h"

namespace qv::levelgen {

// Parts of every piece, in the order given; names get `prefix` and a running number.
std::vector<Part> buildPieces(const std::vector<Piece>& pieces, const std::string& area,
                              const std::string& prefix);

}  // namespace qv::levelgen
