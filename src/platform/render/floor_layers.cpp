#include "platform/render/floor_layers.h"

#include <algorithm>
#include <limits>

namespace qv::render {
namespace {

// A slab up to this thick counts as ground whatever its width (kerbs, lawns, lot floors), and a
// wider one up to this share of its width (the map's ground box, a metre thick).
constexpr float kFloorThickness = 0.3F;
constexpr float kFloorThicknessOfWidth = 0.02F;

}  // namespace

std::vector<GroupLayer> groupLayers(const BatchGeometry& geometry) {
  std::vector<GroupLayer> layers;
  layers.reserve(geometry.groups.size());
  for (const BatchGroup& group : geometry.groups) {
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    const std::size_t end = std::min<std::size_t>(
        static_cast<std::size_t>(group.firstIndex) + group.indexCount, geometry.indices.size());
    for (std::size_t i = group.firstIndex; i < end; ++i) {
      const glm::vec3& p = geometry.vertices.at(geometry.indices[i]).position;
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    if (low.x > high.x) {  // no triangles
      layers.push_back({});
      continue;
    }
    const float width = std::max(high.x - low.x, high.z - low.z);
    const float thickness = high.y - low.y;
    layers.push_back(
        {thickness <= std::max(kFloorThickness, width * kFloorThicknessOfWidth), high.y});
  }
  return layers;
}

void orderFloors(std::vector<FloorDraw>& floors) {
  std::stable_sort(floors.begin(), floors.end(), [](const FloorDraw& a, const FloorDraw& b) {
    if (a.top != b.top) return a.top > b.top;
    return a.distance < b.distance;
  });
}

}  // namespace qv::render
