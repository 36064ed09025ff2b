#pragma once
// How a surface looks. Colours are sRGB as an artist picks them; the renderer lights in
// linear space.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

#include "platform/render/handles.h"
#include "platform/render/texture_kind.h"

namespace qv::render {

struct Material {
  glm::vec4 baseColor{1.0F};  // alpha below 1 makes the surface see-through
  TextureKind texture = TextureKind::none;
  float textureScale = 1.0F;  // repeats per metre of the mesh's uvs
  TextureId customTexture{};  // an uploaded picture, used when `texture` is none
  glm::vec3 emissive{0.0F};   // added after lighting: lamps, brake lights, glowing bay marks
  float specular = 0.0F;      // 0..1 strength of the sun's highlight (car paint, glass)
  bool unlit = false;         // colour shown as is: markers, debug shapes
  bool transparent = false;   // blended after the opaque world even at full alpha
  bool doubleSided = false;   // thin things seen from both sides: leaves, signs
  bool castsShadow = true;    // ground and paint lie flat: leaving them out saves shadow fill
  float skyReflect = 0.0F;    // 0..1 glass: the sky it mirrors, most at a glancing look
  glm::vec2 drift{0.0F};      // water: its texture's drift, metres a second along x and z
  float swell = 0.0F;         // water: height of its waves in metres (the mesh needs corners)
  glm::vec4 damage{0.0F};     // a car's panels facing front, rear, left, right: 0 whole, 1 battered

  [[nodiscard]] bool blended() const { return transparent || baseColor.a < 1.0F; }
  friend bool operator==(const Material&, const Material&) = default;
};

// Explains why the material cannot be used (non-finite colours, a non-positive scale);
// empty when it can.
[[nodiscard]] std::string describeMaterialProblem(const Material& material);

}  // namespace qv::render
