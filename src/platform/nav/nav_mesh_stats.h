#pragma once
// Figures of a built navigation mesh, for the log, debug overlays and tests.

#include <glm/vec3.hpp>

namespace qv::nav {

struct NavMeshStats {
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  int gridWidth = 0;  // voxels along x
  int gridDepth = 0;  // voxels along z
  int polygons = 0;
  int vertices = 0;
  int islands = 0;    // groups of polygons with no path between them
  int dataBytes = 0;  // size of the Detour tile
};

}  // namespace qv::nav
