#pragma once
// View-volume test used to skip meshes that cannot reach the picture.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace qv::render {

class Frustum {
 public:
  // Planes of the clip volume of `viewProjection` (OpenGL depth range -1..1).
  explicit Frustum(const glm::mat4& viewProjection);

  // False only when the sphere is certainly outside; spheres touching an edge count as in.
  [[nodiscard]] bool mayContainSphere(const glm::vec3& centre, float radius) const;
  // The same for a sphere swept from `from` to `to` (a capsule): where a caster's shadow may
  // fall. False only when both ends are beyond the same plane.
  [[nodiscard]] bool mayContainSwept(const glm::vec3& from, const glm::vec3& to,
                                     float radius) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // xyz inward normal, w offset
};

}  // namespace qv::render
