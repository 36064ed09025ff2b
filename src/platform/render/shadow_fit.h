#pragma once
// Places the sun's orthographic shadow camera around the focus. The projection is snapped to
// whole shadow-map texels in world space, so shadow edges do not crawl while the car drives.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh_data.h"

namespace qv::render {

struct ShadowProjection {
  glm::mat4 viewProjection{1.0F};
  float texelWorldSize = 0.0F;  // metres covered by one shadow-map texel
  float depthRange = 0.0F;      // metres between the near and far planes
};

// `casterHeight` is how far above the focus (towards the sun) casters are still caught.
[[nodiscard]] ShadowProjection fitShadowProjection(const glm::vec3& directionToSun,
                                                   const glm::vec3& focus, float radius,
                                                   int mapSize, float casterHeight);

// Whether a mesh with these bounds, placed by `transform`, keeps below the top of the street
// (the ground itself, road paint, tyre marks): nothing that is seen lies lower, so its shadow
// falls nowhere it could show, and the shadow map is spared drawing it.
[[nodiscard]] bool hugsTheGround(const Bounds& bounds, const glm::mat4& transform);

}  // namespace qv::render
