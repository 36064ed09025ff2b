/*
 * Checks, measures, joins and transforms triangle meshes held as parallel arrays. appendMesh and
 * transformMesh trust the arrays to match in length and do not check, so describeMeshProblem is
 * the place where a bad mesh is caught.
 */
#include "platform/render/mesh_data.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <utility>

namespace qv::render {
namespace {

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const glm::vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

template <typename T>
std::string firstNonFinite(const std::vector<T>& values, const char* what) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!finite(values[i])) return fmt::format("{} {} is not a finite number", what, i);
  }
  return {};
}

}  // namespace

std::string describeMeshProblem(const MeshData& mesh) {
  if (mesh.positions.empty() || mesh.indices.empty()) return "mesh has no triangles";
  if (mesh.normals.size() != mesh.positions.size() || mesh.uvs.size() != mesh.positions.size()) {
    return fmt::format("mesh has {} positions but {} normals and {} uvs", mesh.positions.size(),
                       mesh.normals.size(), mesh.uvs.size());
  }
  if (mesh.indices.size() % 3 != 0) {
    return fmt::format("mesh has {} indices, not a whole number of triangles", mesh.indices.size());
  }
  // With 4 vertices the largest index allowed is 3; anything higher would read past the vertex
  // arrays.
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    if (mesh.indices[i] >= mesh.positions.size()) {
      return fmt::format("index {} is {} but the mesh has {} vertices", i, mesh.indices[i],
                         mesh.positions.size());
    }
  }
  if (auto p = firstNonFinite(mesh.positions, "position"); !p.empty()) return p;
  if (auto p = firstNonFinite(mesh.normals, "normal"); !p.empty()) return p;
  return firstNonFinite(mesh.uvs, "uv");
}

Bounds computeBounds(const MeshData& mesh) {
  if (mesh.positions.empty()) return {};
  // Starting from a real vertex keeps the origin out: a mesh from x 2 to 5 gives 2 to 5, not 0 to
  // 5. An empty mesh gives zero bounds.
  Bounds b{mesh.positions.front(), mesh.positions.front()};
  for (const glm::vec3& p : mesh.positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

void appendMesh(MeshData& into, const MeshData& part) {
  // Taken before the positions grow: with 4 vertices already there, the part's index 2 becomes 6.
  const auto base = static_cast<std::uint32_t>(into.positions.size());
  into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
  into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
  into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
  into.indices.reserve(into.indices.size() + part.indices.size());
  for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

MeshData transformMesh(const MeshData& mesh, const glm::mat4& transform) {
  MeshData out = mesh;
  // Needs an invertible transform; a scale of 0 on an axis has no inverse.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (std::size_t i = 0; i < out.positions.size(); ++i) {
    out.positions[i] = glm::vec3(transform * glm::vec4(mesh.positions[i], 1.0F));
    const glm::vec3 n = normalMatrix * mesh.normals[i];
    const float len = glm::length(n);
    // A normal too short to normalise becomes straight up, avoiding a division by almost zero.
    out.normals[i] = len > 1e-12F ? n / len : glm::vec3(0.0F, 1.0F, 0.0F);
  }
  // A negative determinant means mirroring, such as a scale of -1 on x: triangle 0, 1, 2 becomes
  // 0, 2, 1.
  if (glm::determinant(glm::mat3(transform)) < 0.0F) {
    for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) {
      std::swap(out.indices[t + 1], out.indices[t + 2]);
    }
  }
  return out;
}

}  // namespace qv::render
