#pragma once
// The city grid every mission is laid on. Blocks sit on a square grid 40 m apart, with 12 m
// streets between them; the block letter of a plan's "cityGrid" pattern says what fills each
// block. The numbers here are the ones level plans are written against (see
// assets/levels/README.md).

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "levelgen/level_plan.h"
#include "levelgen/scene_part.h"

namespace qv::levelgen {

inline constexpr float kBlockPitch = 40.0f;
inline constexpr float kStreetWidth = 12.0f;
inline constexpr float kBlockSize = kBlockPitch - kStreetWidth;  // 28 m of block
inline constexpr float kWalkWidth = 3.0f;                        // pavement round a block
inline constexpr float kBayWidth = 2.8f;
inline constexpr float kBayLength = 5.4f;
inline constexpr float kDeckHeight = 2.4f;  // the upper floor of a multilevel block

// The look of a city area.
struct Palette {
  std::vector<std::string> walls;  // building paints
  std::string ground;              // outside the city
  std::string groundTexture;
  std::string paving;
  std::string roof;
  std::string accent;              // awnings, containers, signs
  std::vector<std::string> trims;  // awnings, painted bands, doors
};
const Palette& paletteFor(const std::string& area);

// The parts of a "cityGrid" piece: asphalt, street markings and every block.
std::vector<Part> buildCityGrid(const Piece& grid, const std::string& area);

// The centre of the block in column `col` and row `row` of an n x n grid (row 0 north).
glm::vec2 blockCentre(int n, int col, int row);

}  // namespace qv::levelgen
