/*
 * Checks a material's numbers and its choice of texture, and returns a message for the first
 * problem found.
 */
#include "platform/render/material.h"

#include <fmt/format.h>

#include <cmath>

namespace qv::render {
namespace {

bool finite(const glm::vec4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace

std::string describeMaterialProblem(const Material& m) {
  if (!finite(m.baseColor) || !finite(glm::vec4(m.emissive, m.specular))) {
    return "material colours must be finite numbers";
  }
  if (!finite(glm::vec4(m.drift, m.swell, m.skyReflect)) || !finite(m.damage)) {
    return "material drift, swell, reflection and damage must be finite numbers";
  }
  // NaN compares false with everything, so `<= 0` alone would let it through.
  if (!std::isfinite(m.textureScale) || m.textureScale <= 0.0F) {
    return fmt::format("material texture scale {} must be positive", m.textureScale);
  }
  if (textureKindName(m.texture) == "unknown") {
    return fmt::format("material names surface kind {}, which does not exist",
                       static_cast<int>(m.texture));
  }
  // The two are alternative sources for one surface picture, so naming both is refused instead of
  // letting one win silently.
  if (m.texture != TextureKind::none && m.customTexture.valid()) {
    return fmt::format("material names both the '{}' surface and an uploaded texture",
                       textureKindName(m.texture));
  }
  return {};
}

}  // namespace qv::render
