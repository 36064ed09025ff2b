#pragma once
// The walkable ground of a level and the path queries on it (Recast build, Detour queries).
//
// Query points are snapped to the nearest polygon within NavBuildSettings::querySearchExtents
// (a half box around the point). A query whose start, or end, has no polygon in that box gets
// no path. When the end is snapped but cannot be reached from the start (say it lies inside a
// closed pen), the path leads to the reachable point closest to it and is marked as not
// reaching the end.
//
// Queries share one Detour search state: use a mesh from one thread at a time.

#include "platform/nav/nav_build_settings.h"
#include "platform/nav/nav_input.h"
#include "platform/nav/nav_mesh_stats.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::nav {

struct NavPath {
  // Straight-line corners from the snapped start to the snapped end (or to the closest
  // reachable point); one corner when start and end coincide, none when there is no path.
  std::vector<glm::vec3> corners;
  bool reachesEnd = false;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the mesh. On failure the mesh is left empty, error() says why and the log has it.
  [[nodiscard]] bool build(const NavInput& input, const NavBuildSettings& settings = {});
  void clear();

  [[nodiscard]] bool ready() const;
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] const NavMeshStats& stats() const { return stats_; }
  [[nodiscard]] const NavBuildSettings& settings() const { return settings_; }

  [[nodiscard]] NavPath planPath(const glm::vec3& start, const glm::vec3& end) const;
  // The corners of planPath; see the top of this file for snapping and unreachable ends.
  [[nodiscard]] std::vector<glm::vec3> findPath(const glm::vec3& start, const glm::vec3& end) const;
  // True when a path from start gets all the way to the (snapped) end.
  [[nodiscard]] bool isReachable(const glm::vec3& start, const glm::vec3& end) const;
  // The closest point on the walkable surface (y on the ground), if one is in the search box.
  [[nodiscard]] std::optional<glm::vec3> nearestPoint(const glm::vec3& p) const;

#ifdef __EMSCRIPTEN__
  // Takes over a mesh the page's navigation library holds (built by its worker), by handle.
  void adoptPageMesh(int handle, const NavBuildSettings& settings);
#endif

 private:
  // The backend's hold on its library's mesh (nav_mesh.cpp, web_nav_mesh.cpp). Its deleter is
  // the backend's too, so what does not touch the library is written once (nav_mesh_common.cpp).
  struct Detour;
  struct DetourDeleter {
    void operator()(Detour* detour) const;
  };
  // The start of every build: the mesh cleared, the settings taken, the input and settings
  // checked. False, with error() set, when they cannot be built.
  bool startBuild(const NavInput& input, const NavBuildSettings& settings);
  // The end of a build: a failure is logged. True when it built.
  bool endBuild() const;

  std::unique_ptr<Detour, DetourDeleter> detour_;
  NavBuildSettings settings_;
  NavMeshStats stats_;
  std::string error_;
};

}  // namespace qv::nav
