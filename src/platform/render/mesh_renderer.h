#pragma once
// Scene components that make a node visible: a primitive mesh with a flat-shaded material, the
// camera that looks at the scene, the scene's sun, sky and air, and the root of a static batch.
// The render system (render_system.h) draws them.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/texture_kind.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/value_types.h"

namespace qv::render {

enum class Shape { box, roundedBox, cylinder, cone, plane, ramp, wedge, grid };

class MeshRenderer : public scene::Component {
 public:
  Shape shape = Shape::box;
  // box, roundedBox, wedge: the size; cylinder, cone: x is the diameter, y the height;
  // plane: x by z; grid: a plane x by z cut into squares of about `bevel` metres (water);
  // ramp: width x, length z, high end y.
  glm::vec3 size{1.0f};
  float bevel = 0.05f;       // roundedBox
  int segments = 16;         // cylinder, cone
  float lowHeight = 0.0f;    // ramp
  glm::vec3 offset{0.0f};    // from the node, in its space
  glm::vec3 rotation{0.0f};  // Euler degrees, like node rotations
  Color color;
  TextureKind texture = TextureKind::none;
  float textureScale = 1.0f;
  Color emissive{0.0f, 0.0f, 0.0f, 1.0f};
  float specular = 0.0f;
  bool unlit = false;
  bool transparent = false;
  bool doubleSided = false;
  float skyReflect = 0.0f;  // glass
  glm::vec2 drift{0.0f};    // water: texture drift, m/s along x and z
  float swell = 0.0f;       // water: wave height, m (a grid shows it; a plane has 4 corners)
  glm::vec4 damage{0.0f};   // set from code: panels facing front, rear, left, right, 0..1
  bool castsShadow = true;  // set from code: a ghost car's lit lamps cast none
  // Static meshes are merged into their batch root's static batch the first time it is drawn.
  bool isStatic = false;

  void onCreated() override;
  void onDestroyed() override;
  // The material changed from code (a brake light): the next frame picks it up.
  void markMaterialChanged() { ++materialVersion_; }
  [[nodiscard]] int materialVersion() const { return materialVersion_; }

 private:
  int materialVersion_ = 0;
};

// Static meshes below this node form one batch, drawn while this node is shown (a level).
class StaticBatchRoot : public scene::Component {};

class Camera : public scene::Component {
 public:
  float fieldOfView = 55.0f;               // vertical, degrees
  float minHorizontalFieldOfView = 62.0f;  // degrees; tall windows widen the view to keep it
  float nearPlane = 0.1f;
  float farPlane = 400.0f;
  int priority = 0;  // the shown camera with the highest priority is used
};

class Environment : public scene::Component {
 public:
  glm::vec3 directionToSun{0.45f, 0.8f, 0.35f};
  Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  float sunIntensity = 2.6f;
  Color ambientSky{0.55f, 0.66f, 0.8f, 1.0f};
  Color ambientGround{0.36f, 0.33f, 0.3f, 1.0f};
  float ambientIntensity = 0.6f;
  Color fogColor{0.74f, 0.82f, 0.9f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 260.0f;
  Color skyZenith{0.28f, 0.5f, 0.82f, 1.0f};
  Color skyHorizon{0.76f, 0.85f, 0.93f, 1.0f};
  float shadowRadius = 40.0f;
  // The shadow map follows this node (the player's car); the camera when unset.
  scene::Ref<scene::Node> shadowFocus;
};

void registerRenderComponents(scene::TypeRegistry& registry);

}  // namespace qv::render

namespace qv::scene {
template <>
struct EnumNames<render::Shape> {
  static constexpr std::array values{std::pair{"box", render::Shape::box},
                                     std::pair{"roundedBox", render::Shape::roundedBox},
                                     std::pair{"cylinder", render::Shape::cylinder},
                                     std::pair{"cone", render::Shape::cone},
                                     std::pair{"plane", render::Shape::plane},
                                     std::pair{"ramp", render::Shape::ramp},
                                     std::pair{"wedge", render::Shape::wedge},
                                     std::pair{"grid", render::Shape::grid}};
};
template <>
struct EnumNames<render::TextureKind> {
  static constexpr std::array values{std::pair{"none", render::TextureKind::none},
                                     std::pair{"asphalt", render::TextureKind::asphalt},
                                     std::pair{"roadLine", render::TextureKind::roadLine},
                                     std::pair{"grass", render::TextureKind::grass},
                                     std::pair{"brick", render::TextureKind::brick},
                                     std::pair{"glass", render::TextureKind::glass},
                                     std::pair{"concrete", render::TextureKind::concrete},
                                     std::pair{"checker", render::TextureKind::checker},
                                     std::pair{"water", render::TextureKind::water}};
};
}  // namespace qv::scene
