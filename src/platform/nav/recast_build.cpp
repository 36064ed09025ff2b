/*
 * Turns input geometry into the bytes of a single Detour tile. The triangles are flattened, the
 * settings converted to cell units and the grid size checked; then the geometry is voxelised,
 * split into regions, traced into polygons, given height detail and packed. Each step feeds on the
 * one before, and a null result ends the chain with an error text that includes the last error
 * Recast logged to the shared context. Smart pointers free the intermediate Recast objects on
 * every early return.
 */
#include "platform/nav/recast_build.h"

#include "platform/log/log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace qv::nav::detail {

// Detour allocates the tile data with its own allocator, so it has to go back through dtFree, not
// delete.
void DetourDataDeleter::operator()(unsigned char* data) const {
  dtFree(data);
}

namespace {

// A single tile keeps the build simple; this bounds its memory (a 400 m lot at 0.2 m cells).
constexpr int kMaxGridSide = 2048;
// Detour's query filter skips polygons whose flags are all clear.
constexpr unsigned short kWalkableFlag = 1;

// Routes Recast's own complaints to the game log and keeps the last error for the message.
class BuildContext final : public rcContext {
 public:
  // Passing true turns Recast's logging on, without which doLog would not be called.
  BuildContext() : rcContext(true) { enableTimer(false); }
  [[nodiscard]] const std::string& lastError() const { return lastError_; }

 protected:
  // Each error overwrites the one before, so failure() quotes the latest. Progress messages are
  // dropped.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string_view line(msg, static_cast<std::size_t>(std::max(len, 0)));
    if (category == RC_LOG_ERROR) {
      lastError_ = line;
      log::errorf("navmesh build: {}", line);
    } else if (category == RC_LOG_WARNING) {
      log::warningf("navmesh build: {}", line);
    }
  }

 private:
  std::string lastError_;
};

// The free function is a template argument, so the deleter carries no state of its own.
template <auto Free>
struct RecastDeleter {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcFreePolyMeshDetail>>;

// The triangle soup in the flat layout Recast reads.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  [[nodiscard]] int vertexCount() const { return static_cast<int>(verts.size() / 3); }
  [[nodiscard]] int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

Soup flatten(const NavTriangles& triangles) {
  Soup soup;
  soup.verts.reserve(triangles.vertices.size() * 3);
  for (const glm::vec3& v : triangles.vertices)
    soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
  soup.tris.assign(triangles.indices.begin(), triangles.indices.end());
  return soup;
}

// Gives a tile without data, its error reading "what: last Recast error", or just "what" when
// Recast logged none.
TileBuild failure(std::string what, const BuildContext& ctx) {
  TileBuild result;
  result.error = ctx.lastError().empty() ? std::move(what) : what + ": " + ctx.lastError();
  return result;
}

int cellsAtLeast(float length, float cell, int minimum) {
  return std::max(minimum, static_cast<int>(std::ceil(length / cell - 1e-4f)));
}

rcConfig makeConfig(const NavBuildSettings& s, const Soup& soup) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
  cfg.walkableHeight = cellsAtLeast(s.agentHeight, s.cellHeight, 3);
  // Climb rounds down where height and radius round up, so whole cells do not make the agent more
  // able than its settings say. The nudge goes the other way here: 1.99999 still counts as 2.
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + 1e-4f));
  cfg.walkableRadius = cellsAtLeast(s.agentRadius, s.cellSize, 0);
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxEdgeError / s.cellSize;
  const float cellArea = s.cellSize * s.cellSize;
  // Areas become cell counts: 2 square metres at 0.5 m cells is 2 / 0.25 = 8. The cap keeps a huge
  // setting within the range of int when cast.
  cfg.minRegionArea = static_cast<int>(std::min(s.minIslandArea / cellArea, 1.0e8f));
  cfg.mergeRegionArea = static_cast<int>(std::min(s.mergeRegionArea / cellArea, 1.0e8f));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Six cells apart, but at least 0.9: cells of 0.1 m would give 0.6 and are raised to 0.9, while
  // cells of 0.2 m give 1.2.
  cfg.detailSampleDist = std::max(0.9f, 6.0f * s.cellSize);
  cfg.detailSampleMaxError = s.cellHeight;
  rcCalcBounds(soup.verts.data(), soup.vertexCount(), cfg.bmin, cfg.bmax);
  // The area's y is world z, hence index 2. The vertical bounds stay those of the whole geometry.
  if (const auto& area = s.area) {
    // Triangles are cut at the edges of the grid: only the area's ground is sampled.
    cfg.bmin[0] = std::max(cfg.bmin[0], area->min.x);
    cfg.bmin[2] = std::max(cfg.bmin[2], area->min.y);
    // The outer max stops the box turning inside out when the area misses the geometry. With
    // ground from x = 0 to 10 and an area from 20 to 40, both bounds become 20, and checkGrid
    // reports no horizontal extent.
    cfg.bmax[0] = std::max(cfg.bmin[0], std::min(cfg.bmax[0], area->max.x));
    cfg.bmax[2] = std::max(cfg.bmin[2], std::min(cfg.bmax[2], area->max.y));
  }
  return cfg;
}

// Empty when the grid is small enough for one tile; sizes are worked out in double so absurd
// coordinates cannot overflow.
std::string checkGrid(rcConfig& cfg) {
  // The added half makes the later cast round to the nearest cell: 10 m at 0.5 m cells gives 20.5,
  // cut to 20.
  const double width = (double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs + 0.5;
  const double depth = (double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs + 0.5;
  const double levels = (double(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch;
  // Written as a negated comparison so that NaN bounds, which compare false, are refused as well.
  if (!(width <= kMaxGridSide && depth <= kMaxGridSide)) {
    return fmt::format(
        "navigation bounds {:.1f} x {:.1f} m need {:.0f} x {:.0f} cells of {} m; the limit is {} "
        "per side, use a larger cellSize",
        cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], width, depth, cfg.cs, kMaxGridSide);
  }
  if (!(levels < RC_SPAN_MAX_HEIGHT)) {
    return fmt::format(
        "navigation bounds are {:.1f} m tall, {:.0f} cells of {} m; the limit is {}, use a larger "
        "cellHeight",
        cfg.bmax[1] - cfg.bmin[1], levels, cfg.ch, RC_SPAN_MAX_HEIGHT);
  }
  // Cast only after the limits have passed, when both values fit an int. The config's height is
  // the cell count along z, not the vertical one.
  cfg.width = static_cast<int>(width);
  cfg.height = static_cast<int>(depth);
  if (cfg.width < 1 || cfg.height < 1) {
    return "navigation geometry has no horizontal extent: nothing to walk on";
  }
  return {};
}

Heightfield rasterize(BuildContext& ctx, const rcConfig& cfg, const Soup& soup) {
  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return nullptr;
  }
  // All triangles start as unwalkable and only those within the slope limit are marked. Steep ones
  // are still rasterised, so walls remain as obstacles.
  std::vector<unsigned char> areas(soup.tris.size() / 3, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), soup.vertexCount(),
                          soup.tris.data(), soup.triangleCount(), areas.data());
  if (!rcRasterizeTriangles(&ctx, soup.verts.data(), soup.vertexCount(), soup.tris.data(),
                            areas.data(), soup.triangleCount(), *solid, cfg.walkableClimb)) {
    return nullptr;
  }
  // This filter can make spans walkable, such as kerbs within the climb height, while the next two
  // only take walkability away. It therefore runs first, so that they also judge the spans it
  // adds.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  return solid;
}

CompactHeightfield partition(BuildContext& ctx, const rcConfig& cfg, rcHeightfield& solid) {
  CompactHeightfield chf(rcAllocCompactHeightfield());
  // The order matters, as each call works on what the last left in the field: erosion pulls the
  // ground back by the agent's radius, the distance field is measured on what remains, and the
  // regions grow from that. The first failure skips the rest.
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, *chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return nullptr;
  }
  return chf;
}

PolyMesh buildPolygons(BuildContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf) {
  ContourSet contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return nullptr;
  }
  PolyMesh mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return nullptr;
  // Recast leaves the flags for the caller to fill. Without this loop Detour's filter would reject
  // every polygon and no query would find ground.
  for (int i = 0; i < mesh->npolys; ++i) {
    mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }
  return mesh;
}

// The result only points into the two meshes, so both must outlive the call that packs the tile.
dtNavMeshCreateParams detourParams(const NavBuildSettings& s, const rcConfig& cfg,
                                   const rcPolyMesh& mesh, const rcPolyMeshDetail& detail) {
  dtNavMeshCreateParams p{};
  p.verts = mesh.verts;
  p.vertCount = mesh.nverts;
  p.polys = mesh.polys;
  p.polyAreas = mesh.areas;
  p.polyFlags = mesh.flags;
  p.polyCount = mesh.npolys;
  p.nvp = mesh.nvp;
  p.detailMeshes = detail.meshes;
  p.detailVerts = detail.verts;
  p.detailVertsCount = detail.nverts;
  p.detailTris = detail.tris;
  p.detailTriCount = detail.ntris;
  // These three are in world units, unlike their namesakes in rcConfig, which count cells.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  std::copy(mesh.bmin, mesh.bmin + 3, p.bmin);
  std::copy(mesh.bmax, mesh.bmax + 3, p.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  // Lets box lookups such as findNearestPoly pass over polygons far from the box.
  p.buildBvTree = true;
  return p;
}

// The island count stays 0 here; NavMesh::build fills it in once the finished mesh has been
// labelled.
NavMeshStats statsOf(const rcConfig& cfg, const rcPolyMesh& mesh, int dataSize) {
  NavMeshStats stats;
  stats.boundsMin = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};
  stats.boundsMax = {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]};
  stats.gridWidth = cfg.width;
  stats.gridDepth = cfg.height;
  stats.polygons = mesh.npolys;
  stats.vertices = mesh.nverts;
  stats.dataBytes = dataSize;
  return stats;
}

}  // namespace

TileBuild buildTile(const NavInput& input, const NavBuildSettings& settings) {
  BuildContext ctx;
  const Soup soup = flatten(gatherTriangles(input));
  rcConfig cfg = makeConfig(settings, soup);
  if (std::string problem = checkGrid(cfg); !problem.empty()) return failure(problem, ctx);

  Heightfield solid = rasterize(ctx, cfg, soup);
  if (!solid) return failure("could not rasterise the navigation geometry", ctx);
  CompactHeightfield chf = partition(ctx, cfg, *solid);
  if (!chf) return failure("could not split the walkable ground into regions", ctx);
  // The compact field no longer needs the solid one, so its memory is given back before the next
  // steps allocate theirs.
  solid.reset();
  PolyMesh mesh = buildPolygons(ctx, cfg, *chf);
  if (!mesh) return failure("could not build the navigation polygons", ctx);
  // An empty mesh is not an error to Recast, so it is caught here, where the message can name the
  // settings to check.
  if (mesh->npolys == 0) {
    return failure(
        "nothing is walkable: no surface is flat, wide and open enough for the agent "
        "(check agentRadius, agentHeight, agentMaxSlopeDegrees and minIslandArea)",
        ctx);
  }
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  // Heights are sampled from the compact field, which is why that one is kept until now.
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return failure("could not build the navigation height detail", ctx);
  }

  dtNavMeshCreateParams params = detourParams(settings, cfg, *mesh, *detail);
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    return failure(fmt::format("could not pack {} polygons with {} vertices into a Detour tile",
                               mesh->npolys, mesh->nverts),
                   ctx);
  }
  TileBuild result;
  // The packed tile is a copy in its own buffer, so the Recast meshes can be freed on return while
  // the result owns the data.
  result.data.reset(data);
  result.dataSize = dataSize;
  result.stats = statsOf(cfg, *mesh, dataSize);
  return result;
}

}  // namespace qv::nav::detail
