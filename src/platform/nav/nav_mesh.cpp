/*
 * Builds a Detour mesh from level geometry and answers path queries on it. A build makes one tile,
 * hands its data to a dtNavMesh, sets up a query on that mesh and labels its islands; the bundle
 * is installed only when no step failed. A path query snaps both ends to polygons, moves an end on
 * another island onto the start's own, finds a corridor of polygons and pulls it straight into
 * corners.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/log/log.h"
#include "platform/nav/nav_islands.h"
#include "platform/nav/recast_build.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace qv::nav {
namespace {

// Corridor and corner budgets of one query; a 100 m lot needs a small fraction of either.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

struct NavMesh::Detour {
  // Members are destroyed in reverse order, so the islands and the query, which refer to the mesh,
  // go before it does.
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<detail::Islands> islands;
  dtQueryFilter filter;
  std::array<float, 3> extents{};

  // Empty on success; the mesh takes over the tile data.
  std::string attach(detail::TileBuild& tile, const NavBuildSettings& settings) {
    mesh.reset(dtAllocNavMesh());
    // The tile keeps its data until init has succeeded, so on the early return its own deleter
    // still frees it.
    if (!mesh || dtStatusFailed(mesh->init(tile.data.get(), tile.dataSize, DT_TILE_FREE_DATA))) {
      return "Detour could not take the navigation tile";
    }
    (void)tile.data.release();  // the mesh frees it now (DT_TILE_FREE_DATA)
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), settings.maxSearchNodes))) {
      return "Detour could not set up path queries";
    }
    islands = std::make_unique<detail::Islands>(*mesh);
    extents = {settings.querySearchExtents.x, settings.querySearchExtents.y,
               settings.querySearchExtents.z};
    return {};
  }

  struct Snap {
    dtPolyRef ref = 0;
    glm::vec3 point{0.0f};
  };
  // A ref of 0 means no polygon: the point was not finite, the lookup failed, or the search box
  // was empty. Detour reports success in that last case, so callers test the ref.
  [[nodiscard]] Snap snap(const glm::vec3& p) const {
    Snap s;
    if (!finite(p)) return s;
    if (dtStatusFailed(query->findNearestPoly(&p.x, extents.data(), &filter, &s.ref, &s.point.x))) {
      s.ref = 0;
    }
    return s;
  }

  // The corridor of polygons from `from` toward `to`; ends short of `to` when the search runs
  // out of nodes or corridor room.
  [[nodiscard]] std::vector<dtPolyRef> corridor(const Snap& from, const Snap& to) const {
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus status = query->findPath(from.ref, to.ref, &from.point.x, &to.point.x, &filter,
                                            polys.data(), &count, kMaxPathPolys);
    // A search that stops short still counts as a success in Detour's status, so its partial
    // corridor is kept; only a failure gives an empty one.
    polys.resize(dtStatusFailed(status) ? 0 : static_cast<std::size_t>(count));
    return polys;
  }

  // Corners come back as flat x, y, z triples, so corner 2 starts at index 6. On failure
  // `complete` is left untouched, which is why planPath starts it at false.
  [[nodiscard]] std::vector<glm::vec3> straighten(const glm::vec3& from, const glm::vec3& to,
                                                  const std::vector<dtPolyRef>& polys,
                                                  bool& complete) const {
    std::array<float, static_cast<std::size_t>(kMaxCorners) * 3> flat{};
    int count = 0;
    const dtStatus status =
        query->findStraightPath(&from.x, &to.x, polys.data(), static_cast<int>(polys.size()),
                                flat.data(), nullptr, nullptr, &count, kMaxCorners);
    std::vector<glm::vec3> corners;
    if (dtStatusFailed(status)) return corners;
    complete = !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const float* c = &flat[static_cast<std::size_t>(i) * 3];
      corners.emplace_back(c[0], c[1], c[2]);
    }
    return corners;
  }
};

void NavMesh::DetourDeleter::operator()(Detour* detour) const {
  delete detour;
}

// error_ steers the steps: refused input skips buildTile, a tile error skips attach, and endBuild
// turns either into false. The half-made bundle then dies with the local pointer, and detour_
// stays null as startBuild left it.
bool NavMesh::build(const NavInput& input, const NavBuildSettings& settings) {
  detail::TileBuild tile;
  if (startBuild(input, settings)) {
    tile = detail::buildTile(input, settings);
    error_ = tile.error;
  }
  auto detour = std::make_unique<Detour>();
  if (error_.empty()) error_ = detour->attach(tile, settings);
  if (!endBuild()) return false;
  // The two pointers have different deleter types, so ownership is passed by hand.
  detour_.reset(detour.release());
  stats_ = tile.stats;
  stats_.islands = detour_->islands->count();
  log::infof("navmesh built: {} polygons in {} islands, {} x {} cells", stats_.polygons,
             stats_.islands, stats_.gridWidth, stats_.gridDepth);
  return true;
}

NavPath NavMesh::planPath(const glm::vec3& start, const glm::vec3& end) const {
  NavPath path;
  if (!detour_) return path;
  const Detour::Snap from = detour_->snap(start);
  Detour::Snap to = detour_->snap(end);
  if (from.ref == 0 || to.ref == 0) return path;

  // An end on another island is swapped for the closest point of the start's own island.
  const int island = detour_->islands->of(from.ref);
  const bool sameIsland = island == detour_->islands->of(to.ref);
  if (!sameIsland) {
    // Measured from the snapped end, not from the point the caller gave.
    const detail::Islands::Closest closest =
        detour_->islands->closestPoint(*detour_->query, island, to.point);
    if (closest.ref == 0) return path;
    to = {closest.ref, closest.point};
  }
  const std::vector<dtPolyRef> polys = detour_->corridor(from, to);
  if (polys.empty()) return path;
  glm::vec3 target = to.point;
  const bool corridorComplete = polys.back() == to.ref;
  if (!corridorComplete) {
    // The search stopped early, so the target is pulled onto the last polygon reached; the corners
    // must end inside the corridor.
    detour_->query->closestPointOnPoly(polys.back(), &to.point.x, &target.x, nullptr);
  }
  bool cornersComplete = false;
  path.corners = detour_->straighten(from.point, target, polys, cornersComplete);
  path.reachesEnd = sameIsland && corridorComplete && cornersComplete && !path.corners.empty();
  return path;
}

std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& p) const {
  if (!detour_) return std::nullopt;
  const Detour::Snap s = detour_->snap(p);
  if (s.ref == 0) return std::nullopt;
  return s.point;
}

}  // namespace qv::nav
