#pragma once
// How finely the walkable ground is sampled and which animal it is built for. Lengths in metres.

#include <glm/vec3.hpp>

#include <optional>
#include <string>

#include "platform/nav/nav_area.h"

namespace qv::nav {

struct NavBuildSettings {
  float cellSize = 0.2f;    // horizontal voxel size
  float cellHeight = 0.1f;  // vertical voxel size
  float agentRadius = 0.3f;
  float agentHeight = 0.8f;            // counted as at least three cellHeights
  float agentMaxClimb = 0.3f;          // steps and kerbs up to this height are walked over
  float agentMaxSlopeDegrees = 40.0f;  // steeper ground is not walkable; below 90
  // Walkable islands smaller than this (m²) are dropped, so box tops do not become destinations.
  float minIslandArea = 2.0f;
  // Regions smaller than this (m²) are merged into their neighbours to keep the polygon count low.
  float mergeRegionArea = 16.0f;
  float maxEdgeLength = 12.0f;  // long border edges are split so the mesh follows curves
  // How far simplified outlines may stray from the voxel outline, eating into the clearance.
  float maxEdgeError = 0.1f;
  // Start and end points of queries are snapped to the nearest polygon within this half box.
  glm::vec3 querySearchExtents{2.0f, 4.0f, 2.0f};
  int maxSearchNodes = 8192;  // A* node budget of the path queries, 1..65535
  // Only this part of the ground is built (where the animals are); none: all of it.
  std::optional<NavArea> area;
};

// Empty when the settings can be built with; otherwise the first setting that is out of range.
std::string validateSettings(const NavBuildSettings& settings);

}  // namespace qv::nav
