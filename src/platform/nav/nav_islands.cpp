/*
 * Splits the polygons of the mesh's first tile into islands that are connected through their
 * links, and finds the point of a given island closest to a position. The constructor labels the
 * polygons first and then measures a bounding box for each, as the boxes are sized from the
 * labels. Lookups turn a polygon reference into an index into both arrays. Without a loaded tile
 * the arrays stay empty, so of() gives -1 and closestPoint() a default result.
 */
#include "platform/nav/nav_islands.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <limits>

namespace qv::nav::detail {

Islands::Islands(const dtNavMesh& mesh) : mesh_(mesh) {
  const dtMeshTile* tile = mesh.getTile(0);
  if (tile == nullptr || tile->header == nullptr) return;
  base_ = mesh.getPolyRefBase(tile);
  label(*tile);
  measure(*tile);
}

void Islands::label(const dtMeshTile& tile) {
  const int polyCount = tile.header->polyCount;
  label_.assign(static_cast<std::size_t>(polyCount), -1);
  std::vector<int> pending;
  for (int seed = 0; seed < polyCount; ++seed) {
    if (label_[static_cast<std::size_t>(seed)] >= 0) continue;
    // Polygons are labelled when they are pushed, not when they are popped, so none enters the
    // stack twice.
    label_[static_cast<std::size_t>(seed)] = count_;
    pending.push_back(seed);
    while (!pending.empty()) {
      const dtPoly& poly = tile.polys[pending.back()];
      pending.pop_back();
      for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
        const int next = indexOf(tile.links[k].ref);
        if (next < 0 || label_[static_cast<std::size_t>(next)] >= 0) continue;
        label_[static_cast<std::size_t>(next)] = count_;
        pending.push_back(next);
      }
    }
    ++count_;
  }
}

void Islands::measure(const dtMeshTile& tile) {
  bounds_.resize(label_.size());
  for (std::size_t i = 0; i < label_.size(); ++i) {
    const dtPoly& poly = tile.polys[i];
    Bounds b{glm::vec3(std::numeric_limits<float>::max()),
             glm::vec3(std::numeric_limits<float>::lowest())};
    const auto grow = [&b](const float* v) {
      b.min = glm::min(b.min, glm::vec3(v[0], v[1], v[2]));
      b.max = glm::max(b.max, glm::vec3(v[0], v[1], v[2]));
    };
    for (int k = 0; k < poly.vertCount; ++k) grow(&tile.verts[poly.verts[k] * 3]);
    // Detail vertices can lie above or below the polygon's own corners. Left out of the box, they
    // could make its distance larger than the true one, and closestPoint() might skip the best
    // polygon.
    if (tile.detailMeshes != nullptr) {
      const dtPolyDetail& detail = tile.detailMeshes[i];
      for (unsigned int k = 0; k < detail.vertCount; ++k) {
        grow(&tile.detailVerts[(detail.vertBase + k) * 3]);
      }
    }
    bounds_[i] = b;
  }
}

int Islands::indexOf(dtPolyRef ref) const {
  if (ref == 0) return -1;
  // Rebuilds the reference with polygon 0 so that it can be compared with base_; a different salt
  // or tile marks a polygon that is not in these arrays.
  const dtPolyRef tileBase =
      mesh_.encodePolyId(mesh_.decodePolyIdSalt(ref), mesh_.decodePolyIdTile(ref), 0);
  const unsigned int index = mesh_.decodePolyIdPoly(ref);
  if (tileBase != base_ || index >= label_.size()) return -1;
  return static_cast<int>(index);
}

int Islands::of(dtPolyRef ref) const {
  const int index = indexOf(ref);
  return index < 0 ? -1 : label_[static_cast<std::size_t>(index)];
}

Islands::Closest Islands::closestPoint(const dtNavMeshQuery& query, int island,
                                       const glm::vec3& p) const {
  // Box distances bound the true ones from below: seed with the most promising polygon, then
  // only look closely at polygons whose box could still beat the best so far.
  std::vector<float> floor(label_.size(), std::numeric_limits<float>::max());
  std::size_t seed = label_.size();
  for (std::size_t i = 0; i < label_.size(); ++i) {
    if (label_[i] != island) continue;
    floor[i] = glm::distance(glm::clamp(p, bounds_[i].min, bounds_[i].max), p);
    if (seed == label_.size() || floor[i] < floor[seed]) seed = i;
  }
  Closest best;
  float bestDistance = std::numeric_limits<float>::max();
  const auto consider = [&](std::size_t i) {
    // The polygon index fills the lowest bits of a reference, and these are zero in base_.
    const dtPolyRef ref = base_ | static_cast<dtPolyRef>(i);
    glm::vec3 point(0.0f);
    if (dtStatusFailed(query.closestPointOnPoly(ref, &p.x, &point.x, nullptr))) return;
    const float distance = glm::distance(point, p);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {ref, point};
    }
  };
  if (seed == label_.size()) return best;
  consider(seed);
  // If the seed lies 3 away, a box at 2 is still looked at and one at 5 is skipped. Polygons of
  // other islands keep the largest float as their floor, so they never pass the test, even when
  // the seed's query failed.
  for (std::size_t i = 0; i < label_.size(); ++i) {
    if (i != seed && floor[i] < bestDistance) consider(i);
  }
  return best;
}

}  // namespace qv::nav::detail
