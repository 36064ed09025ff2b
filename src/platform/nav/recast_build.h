#pragma once
// The Recast half of a navigation build: from validated input to a Detour tile in memory.
// Internal to the nav module; NavMesh is the way in.

#include "platform/nav/nav_build_settings.h"
#include "platform/nav/nav_input.h"
#include "platform/nav/nav_mesh_stats.h"

#include <memory>
#include <string>

namespace qv::nav::detail {

struct DetourDataDeleter {
  void operator()(unsigned char* data) const;
};
using DetourData = std::unique_ptr<unsigned char, DetourDataDeleter>;

struct TileBuild {
  DetourData data;  // null when the build failed
  int dataSize = 0;
  NavMeshStats stats;
  std::string error;  // why it failed
};

// Input and settings must already be valid (validateInput / validateSettings).
TileBuild buildTile(const NavInput& input, const NavBuildSettings& settings);

}  // namespace qv::nav::detail
