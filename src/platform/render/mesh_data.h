#pragma once
// Geometry as the CPU builds it: one normal and one uv per position, triangles as index
// triples, counter-clockwise seen from the front, Y up, metres.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qv::render {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;

  [[nodiscard]] bool empty() const { return indices.empty(); }
  [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }
};

struct Bounds {
  glm::vec3 min{0.0F};
  glm::vec3 max{0.0F};

  [[nodiscard]] glm::vec3 centre() const { return (min + max) * 0.5F; }
  [[nodiscard]] glm::vec3 size() const { return max - min; }
};

// Explains why the mesh cannot be drawn (mismatched arrays, index out of range, a partial
// triangle, a non-finite value); empty when it can.
[[nodiscard]] std::string describeMeshProblem(const MeshData& mesh);

[[nodiscard]] Bounds computeBounds(const MeshData& mesh);

// Appends `part` to `into`, shifting its indices.
void appendMesh(MeshData& into, const MeshData& part);

// Moves a mesh by `transform`; normals follow the inverse transpose, and a mirroring transform
// reverses the triangles so their front faces stay counter-clockwise.
[[nodiscard]] MeshData transformMesh(const MeshData& mesh, const glm::mat4& transform);

}  // namespace qv::render
