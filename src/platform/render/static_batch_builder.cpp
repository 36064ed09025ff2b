#include "platform/render/static_batch_builder.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "platform/render/shadow_fit.h"

namespace qv::render {
namespace {

bool finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

struct GroupKey {
  bool blended;
  bool shadowless;  // false sorts first: casters lead
  MaterialId material;
  // clang-tidy 14 reads the defaulted comparison's 0 as a null pointer.
  auto operator<=>(const GroupKey&) const = default;  // NOLINT(modernize-use-nullptr)
};

// Everything a draw sets but the colour: materials alike in this draw together.
bool alikeButColour(const Material& a, const Material& b) {
  return a.baseColor.a == b.baseColor.a && a.texture == b.texture &&
         a.textureScale == b.textureScale && a.customTexture == b.customTexture &&
         a.emissive == b.emissive && a.specular == b.specular && a.unlit == b.unlit &&
         a.transparent == b.transparent && a.doubleSided == b.doubleSided &&
         a.castsShadow == b.castsShadow && a.skyReflect == b.skyReflect && a.drift == b.drift &&
         a.swell == b.swell && a.damage == b.damage;
}

// The material that stands for `id`'s group: the first one seen that is alike but for colour.
// See-through materials stay apart: their colour is drawn from the material, far to near.
MaterialId groupMaterial(MaterialId id, const Material& material,
                         std::vector<std::pair<MaterialId, const Material*>>& seen) {
  if (material.blended()) return id;
  for (const auto& [other, look] : seen) {
    if (alikeButColour(*look, material)) return other;
  }
  seen.emplace_back(id, &material);
  return id;
}

// Whether a material's look depends only on where a corner is: colour shown as it is, no
// picture, no sky mirrored, no dents, no waves.
bool onlyPositionsMatter(const Material& m) {
  return m.unlit && m.texture == TextureKind::none && !m.customTexture.valid() &&
         m.skyReflect == 0.0F && m.damage == glm::vec4(0.0F) && m.swell == 0.0F;
}

// The mesh with corners at the same place merged (a box's 24 become 8), for materials that
// use neither normals nor uvs: the same picture for a third of the vertex work, and the
// scenery's road paint is most of its boxes.
MeshData welded(const MeshData& mesh) {
  MeshData out;
  std::map<std::array<float, 3>, std::uint32_t> seen;
  std::vector<std::uint32_t> renumbered(mesh.positions.size());
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const glm::vec3& p = mesh.positions[v];
    const auto [it, fresh] = seen.try_emplace({p.x, p.y, p.z}, out.positions.size());
    if (fresh) {
      out.positions.push_back(p);
      out.normals.push_back(mesh.normals[v]);
      out.uvs.push_back(mesh.uvs[v]);
    }
    renumbered[v] = it->second;
  }
  out.indices.reserve(mesh.indices.size());
  for (std::uint32_t index : mesh.indices) out.indices.push_back(renumbered[index]);
  return out;
}

using Groups = std::map<GroupKey, std::vector<std::size_t>>;

// A group of casters that all hug the ground throws no shadow worth drawing. Only whole
// groups: splitting one would cost the picture a draw for every one the shadow map saves.
void castOnlyAboveTheGround(std::span<const StaticBatchItem> items, const BatchSources& sources,
                            Groups& groups) {
  for (auto it = groups.begin(); it != groups.end();) {
    const bool flat =
        !it->first.shadowless &&
        std::all_of(it->second.begin(), it->second.end(), [&](std::size_t i) {
          return hugsTheGround(computeBounds(*sources.mesh(items[i].mesh)), items[i].transform);
        });
    if (!flat) {
      ++it;
      continue;
    }
    GroupKey key = it->first;
    key.shadowless = true;
    std::vector<std::size_t>& into = groups[key];
    into.insert(into.end(), it->second.begin(), it->second.end());
    it = groups.erase(it);
  }
}

}  // namespace

bool buildBatchGeometry(std::span<const StaticBatchItem> items, const BatchSources& sources,
                        BatchGeometry& out, std::string& error) {
  out = {};
  if (items.empty()) {
    error = "a static batch needs at least one item";
    return false;
  }
  Groups groups;
  std::vector<std::pair<MaterialId, const Material*>> looks;
  std::uint64_t vertexTotal = 0;
  std::uint64_t indexTotal = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StaticBatchItem& item = items[i];
    const MeshData* mesh = sources.mesh(item.mesh);
    const Material* material = sources.material(item.material);
    if (mesh == nullptr || material == nullptr) {
      error = fmt::format("static batch item {} names an unknown {} ({})", i,
                          mesh == nullptr ? "mesh" : "material",
                          mesh == nullptr ? item.mesh.value : item.material.value);
      return false;
    }
    if (!finite(item.transform)) {
      error = fmt::format("static batch item {} has a non-finite transform", i);
      return false;
    }
    vertexTotal += mesh->positions.size();
    indexTotal += mesh->indices.size();
    const bool blended = material->blended();
    groups[{blended, blended || !material->castsShadow,
            groupMaterial(item.material, *material, looks)}]
        .push_back(i);
  }
  castOnlyAboveTheGround(items, sources, groups);
  if (vertexTotal >= std::numeric_limits<std::uint32_t>::max() ||
      indexTotal >= std::numeric_limits<std::uint32_t>::max()) {
    error = "static batch is too large for 32-bit indices";
    return false;
  }
  out.vertices.reserve(vertexTotal);
  out.indices.reserve(indexTotal);
  bool first = true;
  for (const auto& [key, members] : groups) {
    BatchGroup group{key.material,
                     key.blended,
                     !key.shadowless,
                     !key.blended,
                     static_cast<std::uint32_t>(out.indices.size()),
                     0};
    for (std::size_t i : members) {
      const StaticBatchItem& item = items[i];
      const MeshData& shape = *sources.mesh(item.mesh);
      const MeshData placed = transformMesh(
          onlyPositionsMatter(*sources.material(item.material)) ? welded(shape) : shape,
          item.transform);
      const auto base = static_cast<std::uint32_t>(out.vertices.size());
      // Colours are multiplied in sRGB by the shader too, so baking the product is the same.
      const glm::vec3 own = group.colourInVertices
                                ? glm::vec3(sources.material(item.material)->baseColor)
                                : glm::vec3(1.0F);
      const auto color = packColor(item.tint * glm::vec4(own, 1.0F));
      for (std::size_t v = 0; v < placed.positions.size(); ++v) {
        out.vertices.push_back({placed.positions[v], placed.normals[v], placed.uvs[v], color});
      }
      for (std::uint32_t index : placed.indices) out.indices.push_back(base + index);
      const Bounds b = computeBounds(placed);
      out.bounds =
          first ? b : Bounds{glm::min(out.bounds.min, b.min), glm::max(out.bounds.max, b.max)};
      first = false;
    }
    group.indexCount = static_cast<std::uint32_t>(out.indices.size()) - group.firstIndex;
    if (group.castsShadow) out.casterIndexCount += group.indexCount;
    out.groups.push_back(group);
  }
  return true;
}

}  // namespace qv::render
