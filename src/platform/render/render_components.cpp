/*
 * Connects scene components to the renderer. A MeshRenderer announces itself to the world's
 * RenderSystem when created and withdraws when destroyed. Its fields are translated into three
 * things the RenderSystem asks for: a matrix, primitive geometry and a Material. Geometry and
 * material each have a text key, and equal keys lead to one shared renderer resource, so the keys
 * must cover whatever changes the result. The last function lists the component fields by name for
 * the type registry.
 */
#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_blueprint.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::render {

// A world without a RenderSystem service is allowed: the component then simply goes undrawn. The
// system reads isStatic once, during add, to choose its list.
void MeshRenderer::onCreated() {
  if (auto* system = world().service<RenderSystem>()) system->add(*this);
}

// The system holds plain pointers to its meshes, so this call must happen before the component's
// memory goes.
void MeshRenderer::onDestroyed() {
  if (auto* system = world().service<RenderSystem>()) system->remove(*this);
}

// The offset and rotation apply inside the node's space: a vertex is rotated first, then shifted
// by the offset, then carried to the world by the node's matrix.
glm::mat4 meshMatrix(const MeshRenderer& mesh) {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), mesh.offset);
  if (mesh.rotation != glm::vec3(0.0f)) {
    local *= glm::mat4_cast(scene::eulerDegreesToQuat(mesh.rotation));
  }
  return mesh.node().worldMatrix() * local;
}

// The primitive a renderer asks for, and a key naming it for the mesh cache.
std::pair<std::string, MeshData> buildPrimitive(const MeshRenderer& m) {
  // Each key names the shape and the same numbers its builder receives. An argument left out of
  // the key would let two different shapes share one mesh.
  const glm::vec3& s = m.size;
  switch (m.shape) {
    case Shape::box:
      return {fmt::format("box {} {} {}", s.x, s.y, s.z), makeBox(s)};
    case Shape::roundedBox:
      return {fmt::format("rbox {} {} {} {}", s.x, s.y, s.z, m.bevel), makeRoundedBox(s, m.bevel)};
    case Shape::cylinder:
      // size.x is the diameter, so 2 gives a radius of 1. size.z plays no part: sizes (2, 3, 1)
      // and (2, 3, 9) with 16 segments both give "cyl 2 3 16" and share a mesh.
      return {fmt::format("cyl {} {} {}", s.x, s.y, m.segments),
              makeCylinder(s.x * 0.5f, s.y, m.segments)};
    case Shape::cone:
      return {fmt::format("cone {} {} {}", s.x, s.y, m.segments),
              makeCone(s.x * 0.5f, s.y, m.segments)};
    case Shape::plane:
      return {fmt::format("plane {} {}", s.x, s.z), makePlane(s.x, s.z)};
    case Shape::ramp:
      return {fmt::format("ramp {} {} {} {}", s.x, s.z, m.lowHeight, s.y),
              makeRamp(s.x, s.z, m.lowHeight, s.y)};
    case Shape::wedge:
      return {fmt::format("wedge {} {} {}", s.x, s.y, s.z), makeWedge(s)};
    // A grid has no rounded edges, so the bevel field serves as makeGrid's third argument instead.
    case Shape::grid:
      return {fmt::format("grid {} {} {}", s.x, s.z, m.bevel), makeGrid(s.x, s.z, m.bevel)};
  }
  return {"empty", {}};
}

Material materialOf(const MeshRenderer& m) {
  Material mat;
  mat.baseColor = {m.color.r, m.color.g, m.color.b, m.color.a};
  mat.texture = m.texture;
  mat.textureScale = m.textureScale;
  mat.emissive = {m.emissive.r, m.emissive.g, m.emissive.b};
  mat.specular = m.specular;
  mat.unlit = m.unlit;
  mat.transparent = m.transparent;
  mat.doubleSided = m.doubleSided;
  mat.skyReflect = m.skyReflect;
  mat.drift = m.drift;
  mat.swell = m.swell;
  mat.damage = m.damage;
  mat.castsShadow = m.castsShadow;
  return mat;
}

// RenderSystem creates one material per distinct key. A new Material field has to be added here as
// well, or components differing only in that field would get whichever material was created first.
std::string materialKey(const Material& m) {
  return fmt::format("{} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}",
                     m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a,
                     static_cast<int>(m.texture), m.textureScale, m.emissive.r, m.emissive.g,
                     m.emissive.b, m.specular, m.unlit, m.transparent, m.doubleSided,
                     m.customTexture.value, m.skyReflect, m.drift.x, m.drift.y, m.swell, m.damage.x,
                     m.damage.y, m.damage.z, m.damage.w, m.castsShadow);
}

// The quoted names are separate from the member names: "static" stands for isStatic, since the
// bare word is a C++ keyword. Renaming a member leaves the quoted name valid.
void registerRenderComponents(scene::TypeRegistry& registry) {
  registry.add<MeshRenderer>("MeshRenderer")
      .field("shape", &MeshRenderer::shape)
      .field("size", &MeshRenderer::size)
      .field("bevel", &MeshRenderer::bevel)
      .field("segments", &MeshRenderer::segments)
      .field("lowHeight", &MeshRenderer::lowHeight)
      .field("offset", &MeshRenderer::offset)
      .field("rotation", &MeshRenderer::rotation)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("textureScale", &MeshRenderer::textureScale)
      .field("emissive", &MeshRenderer::emissive)
      .field("specular", &MeshRenderer::specular)
      .field("unlit", &MeshRenderer::unlit)
      .field("transparent", &MeshRenderer::transparent)
      .field("doubleSided", &MeshRenderer::doubleSided)
      .field("skyReflect", &MeshRenderer::skyReflect)
      .field("drift", &MeshRenderer::drift)
      .field("swell", &MeshRenderer::swell)
      .field("static", &MeshRenderer::isStatic);
  registry.add<StaticBatchRoot>("StaticBatchRoot");
  registry.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
      .field("near", &Camera::nearPlane)
      .field("far", &Camera::farPlane)
      .field("priority", &Camera::priority);
  registry.add<Environment>("Environment")
      .field("directionToSun", &Environment::directionToSun)
      .field("sunColor", &Environment::sunColor)
      .field("sunIntensity", &Environment::sunIntensity)
      .field("ambientSky", &Environment::ambientSky)
      .field("ambientGround", &Environment::ambientGround)
      .field("ambientIntensity", &Environment::ambientIntensity)
      .field("fogColor", &Environment::fogColor)
      .field("fogStart", &Environment::fogStart)
      .field("fogEnd", &Environment::fogEnd)
      .field("skyZenith", &Environment::skyZenith)
      .field("skyHorizon", &Environment::skyHorizon)
      .field("shadowRadius", &Environment::shadowRadius)
      .field("shadowFocus", &Environment::shadowFocus);
}

}  // namespace qv::render
