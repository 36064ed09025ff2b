#pragma once
// Which polygons of a navigation tile are connected to which: two points on different islands
// have no path between them, and the best an agent can do is the closest point of its own.
// Internal to the nav module.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>

#include <vector>

namespace qv::nav::detail {

class Islands {
 public:
  // Labels the polygons of the mesh's single tile.
  explicit Islands(const dtNavMesh& mesh);

  // The island of a polygon, or -1 for a reference this tile does not hold.
  [[nodiscard]] int of(dtPolyRef ref) const;
  [[nodiscard]] int count() const { return count_; }

  struct Closest {
    dtPolyRef ref = 0;
    glm::vec3 point{0.0f};
  };
  // The point of `island` nearest to p (straight-line distance), with its polygon.
  [[nodiscard]] Closest closestPoint(const dtNavMeshQuery& query, int island,
                                     const glm::vec3& p) const;

 private:
  struct Bounds {
    glm::vec3 min;
    glm::vec3 max;
  };
  [[nodiscard]] int indexOf(dtPolyRef ref) const;
  void label(const dtMeshTile& tile);
  void measure(const dtMeshTile& tile);

  const dtNavMesh& mesh_;
  dtPolyRef base_ = 0;
  std::vector<int> label_;
  std::vector<Bounds> bounds_;  // per polygon, detail heights included
  int count_ = 0;
};

}  // namespace qv::nav::detail
