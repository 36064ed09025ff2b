/*
 * Builds the sun's orthographic view-projection around a focus point, and separately tests whether
 * a placed mesh stays too low for its shadow to matter.
 */
#include "platform/render/shadow_fit.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace qv::render {

ShadowProjection fitShadowProjection(const glm::vec3& directionToSun, const glm::vec3& focus,
                                     float radius, int mapSize, float casterHeight) {
  const glm::vec3 toSun = glm::normalize(directionToSun);
  // lookAt needs an up vector that is not parallel to the view, so a sun almost overhead switches
  // from y to z.
  const glm::vec3 up =
      std::abs(toSun.y) > 0.99F ? glm::vec3(0.0F, 0.0F, 1.0F) : glm::vec3(0.0F, 1.0F, 0.0F);
  const float distance = radius + casterHeight;
  const glm::mat4 view = glm::lookAt(focus + toSun * distance, focus, up);
  glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0F, distance + radius);

  // Snap the world origin to a texel centre grid; every other world point follows.
  const float half = static_cast<float>(mapSize) * 0.5F;
  const glm::vec4 origin = projection * view * glm::vec4(0.0F, 0.0F, 0.0F, 1.0F);
  const glm::vec2 texels(origin.x * half, origin.y * half);
  const glm::vec2 snapped(std::round(texels.x), std::round(texels.y));
  // An orthographic projection keeps w at 1, so adding to its translation column shifts every
  // point equally. With a 2048 map, an origin at 256.4 texels rounds to 256 and x moves by -0.4 /
  // 1024.
  projection[3][0] += (snapped.x - texels.x) / half;
  projection[3][1] += (snapped.y - texels.y) / half;

  ShadowProjection out;
  out.viewProjection = projection * view;
  out.texelWorldSize = 2.0F * radius / static_cast<float>(mapSize);
  out.depthRange = distance + radius;
  return out;
}

namespace {
// World height of the street's surface plus the thickness of paint on it.
constexpr float kGroundTop = 0.05F;
}  // namespace

bool hugsTheGround(const Bounds& bounds, const glm::mat4& transform) {
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the counter pick max over min on x, y and z: corner 5 is max x, min y,
    // max z.
    const glm::vec3 local((corner & 1) != 0 ? bounds.max.x : bounds.min.x,
                          (corner & 2) != 0 ? bounds.max.y : bounds.min.y,
                          (corner & 4) != 0 ? bounds.max.z : bounds.min.z);
    if ((transform * glm::vec4(local, 1.0F)).y > kGroundTop) return false;
  }
  return true;
}

}  // namespace qv::render
