// The web build's NavMesh: Recast and Detour from the page's WebAssembly build of the library
// (the npm package @recast-navigation/wasm, loaded by the page as `qvNav`, see
// scripts/web/site/nav_bridge.js). The C++ side hands over the triangle soup and the settings,
// and reads back snapped points and path corners through the heap.

#include "platform/nav/nav_mesh.h"
#include "platform/nav/web_nav_page.h"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace qv::nav {
namespace {

// Limit on the corners of one path. planPath makes room for three floats per corner, 1536 in all,
// and passes the same limit to the page.
constexpr int kMaxCorners = 512;

// clang-format off
EM_JS(int, qv_nav_build, (const float* verts, int vertCount, const unsigned* tris, int indexCount,
                          const float* config), {
  if (!globalThis.qvNav) return -1;
  return globalThis.qvNav.build(HEAPF32.subarray(verts >> 2, (verts >> 2) + vertCount * 3),
                                HEAPU32.subarray(tris >> 2, (tris >> 2) + indexCount),
                                HEAPF32.subarray(config >> 2, (config >> 2) + 16));
});
// The page fills eight floats in the order adoptPageMesh reads them. The shift by 2 turns a byte
// address into a float index, and subarray is a view, so writes land straight in C++ memory.
EM_JS(void, qv_nav_stats, (int mesh, float* stats), {
  globalThis.qvNav.stats(mesh, HEAPF32.subarray(stats >> 2, (stats >> 2) + 8));
});
// Does nothing when the page library is absent, so a Detour can still be destroyed then.
EM_JS(void, qv_nav_free, (int mesh), {
  if (globalThis.qvNav) globalThis.qvNav.free(mesh);
});
EM_JS(int, qv_nav_nearest, (int mesh, const float* point, float* out), {
  return globalThis.qvNav.nearest(mesh, HEAPF32.subarray(point >> 2, (point >> 2) + 3),
                                  HEAPF32.subarray(out >> 2, (out >> 2) + 3));
});
// `ends` is the start point followed by the end point. `reaches` goes over as an index into the
// 32-bit heap, not as a view like the other buffers.
EM_JS(int, qv_nav_path, (int mesh, const float* ends, float* corners, int maxCorners, int* reaches), {
  return globalThis.qvNav.path(mesh, HEAPF32.subarray(ends >> 2, (ends >> 2) + 6),
                               HEAPF32.subarray(corners >> 2, (corners >> 2) + maxCorners * 3),
                               maxCorners, reaches >> 2);
});
// clang-format on

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The page reads these by position, so a change of order here needs the same change in the bridge.
// The two trailing zeros fill the array up to the sixteen floats that the build calls slice from
// the heap.
std::array<float, 16> pageNavConfig(const NavBuildSettings& s) {
  return {s.cellSize,
          s.cellHeight,
          s.agentRadius,
          s.agentHeight,
          s.agentMaxClimb,
          s.agentMaxSlopeDegrees,
          s.minIslandArea,
          s.mergeRegionArea,
          s.maxEdgeLength,
          s.maxEdgeError,
          s.querySearchExtents.x,
          s.querySearchExtents.y,
          s.querySearchExtents.z,
          static_cast<float>(s.maxSearchNodes),
          0.0f,
          0.0f};
}

// The handle of the mesh inside the page's navigation library.
struct NavMesh::Detour {
  // 0 until adoptPageMesh sets it. The destructor gives the handle back to the page, so a page
  // mesh must belong to one Detour only.
  int handle = 0;
  ~Detour() { qv_nav_free(handle); }
};

// Defined here because Detour is complete in this file; the delete runs its destructor, which
// frees the page's mesh.
void NavMesh::DetourDeleter::operator()(Detour* detour) const {
  delete detour;
}

// Builds on the calling thread. If startBuild says no, the page is not called and the handle stays
// 0, but endBuild still runs; its false result keeps the handle from being adopted.
bool NavMesh::build(const NavInput& input, const NavBuildSettings& settings) {
  int handle = 0;
  if (startBuild(input, settings)) {
    const NavTriangles soup = gatherTriangles(input);
    const std::array<float, 16> config = pageNavConfig(settings);
    handle =
        qv_nav_build(&soup.vertices.front().x, static_cast<int>(soup.vertices.size()),
                     soup.indices.data(), static_cast<int>(soup.indices.size()), config.data());
    // -1 is what qv_nav_build returns without a page library; 0 and other negative values mean
    // that the library ran and gave no mesh.
    if (handle == -1)
      error_ = "the page has not loaded the navigation library";
    else if (handle <= 0)
      error_ = "Recast could not build the walkable ground";
  }
  if (!endBuild()) return false;
  adoptPageMesh(handle, settings);
  return true;
}

// Both build routes end here: build() and NavBuildJob::take() hand over a page handle, which this
// mesh then owns. Old state is cleared before the new settings and figures go in.
void NavMesh::adoptPageMesh(int handle, const NavBuildSettings& settings) {
  clear();
  settings_ = settings;
  error_.clear();
  std::array<float, 8> figures{};
  qv_nav_stats(handle, figures.data());
  auto detour = std::make_unique<Detour>();
  detour->handle = handle;
  // make_unique uses the default deleter, so the raw pointer is moved over by hand to the pointer
  // that frees through DetourDeleter.
  detour_.reset(detour.release());
  stats_.boundsMin = {figures[0], figures[1], figures[2]};
  stats_.boundsMax = {figures[3], figures[4], figures[5]};
  stats_.polygons = static_cast<int>(figures[6]);
  stats_.islands = static_cast<int>(figures[7]);
  log::infof("navmesh built: {} polygons in {} islands", stats_.polygons, stats_.islands);
}

// Without a mesh, or with a NaN or infinite coordinate, the path comes back empty and the page is
// not asked. A count of zero or less also leaves it empty, as the loop does not run.
NavPath NavMesh::planPath(const glm::vec3& start, const glm::vec3& end) const {
  NavPath path;
  if (!detour_ || !finite(start) || !finite(end)) return path;
  const std::array<float, 6> ends{start.x, start.y, start.z, end.x, end.y, end.z};
  std::vector<float> flat(static_cast<std::size_t>(kMaxCorners) * 3);
  int reaches = 0;
  const int count = qv_nav_path(detour_->handle, ends.data(), flat.data(), kMaxCorners, &reaches);
  for (int i = 0; i < count; ++i) {
    const float* c = &flat[static_cast<std::size_t>(i) * 3];
    path.corners.emplace_back(c[0], c[1], c[2]);
  }
  // The page's flag alone is not enough: a path without corners never claims to reach the end.
  path.reachesEnd = reaches != 0 && !path.corners.empty();
  return path;
}

std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& p) const {
  if (!detour_ || !finite(p)) return std::nullopt;
  glm::vec3 out{0.0f};
  if (qv_nav_nearest(detour_->handle, &p.x, &out.x) == 0) return std::nullopt;
  return out;
}

}  // namespace qv::nav
