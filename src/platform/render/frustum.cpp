/*
 * Extracts six clip planes from a view-projection matrix and tests spheres against them. The tests
 * are conservative: a sphere near a corner may pass although it is outside.
 */
#include "platform/render/frustum.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace qv::render {

Frustum::Frustum(const glm::mat4& viewProjection) {
  const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
  // Each sum restates a clip condition such as -w <= x as a plane whose positive side is inside.
  planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (glm::vec4& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    // Unit normals make the plane equation a distance comparable with the radius.
    if (len > 0.0F) p /= len;
  }
}

bool Frustum::mayContainSphere(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

bool Frustum::mayContainSwept(const glm::vec3& from, const glm::vec3& to, float radius) const {
  for (const glm::vec4& p : planes_) {
    const glm::vec3 n(p);
    // Both ends must be outside the same plane; then everything between them is too.
    if (glm::dot(n, from) + p.w < -radius && glm::dot(n, to) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace qv::render
