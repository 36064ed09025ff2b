#pragma once
// Bakes a level's static scenery into one vertex array: every item is moved into world space
// and grouped by material: opaque shadow casters first, then the other opaque groups, then
// the see-through ones. Opaque materials that differ only in colour share a group, their
// colour baked into the vertices. The whole batch costs one draw per group and a single draw
// in the shadow pass. Meshes whose material uses neither normals nor uvs (plain unlit paint)
// share their corners.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"
#include "platform/render/renderer.h"
#include "platform/render/vertex_format.h"

namespace qv::render {

struct BatchGroup {
  MaterialId material;  // the first of the group's materials: its look but for the colour
  bool blended = false;
  bool castsShadow = false;
  bool colourInVertices = false;  // draw with a white base colour: the vertices carry it
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct BatchGeometry {
  std::vector<WorldVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<BatchGroup> groups;  // casters, other opaque groups, then blended ones
  Bounds bounds;
  std::uint32_t casterIndexCount = 0;  // the shadow casters are indices [0, this)
};

struct BatchSources {
  std::function<const MeshData*(MeshId)> mesh;
  std::function<const Material*(MaterialId)> material;
};

// Fails (with `error` set) when an item names an unknown mesh or material, has a non-finite
// transform, or the batch would exceed 32-bit indices.
[[nodiscard]] bool buildBatchGeometry(std::span<const StaticBatchItem> items,
                                      const BatchSources& sources, BatchGeometry& out,
                                      std::string& error);

}  // namespace qv::render
