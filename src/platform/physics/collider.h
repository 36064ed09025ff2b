#pragma once
// Collider: one shape of a node for the physics, set up in scene files.
//
//   {"type": "Collider", "shape": "box", "size": [2, 1, 4], "center": [0, 0.5, 0],
//    "isTrigger": false, "friction": 0.5, "restitution": 0}
//
// The node's tag is the collider's tag (a parking bay is a trigger on a node tagged "Park").
// Sizes are in the node's frame and grow with the node's scale. Which body a collider joins
// is decided by the PhysicsSystem: the nearest node at or above it with a Rigidbody, or, with
// none, a static body of its own node.

#include <glm/vec3.hpp>

#include "platform/physics/body_desc.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace qv::physics {

class Collider : public scene::Component {
 public:
  ColliderShape shape = ColliderShape::box;
  glm::vec3 size{1.0f};    // box: full extents
  float radius = 0.5f;     // sphere, capsule, cylinder
  float height = 1.0f;     // capsule (tip to tip) and cylinder, along the node's Y axis
  glm::vec3 center{0.0f};  // offset from the node's origin, in the node's frame
  bool isTrigger = false;
  float friction = 0.5f;
  float restitution = 0.0f;

  // Shape values changed from code reach the physics with the next rebuild this asks for.
  void refresh();

  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace qv::physics

namespace qv::scene {
template <>
struct EnumNames<physics::ColliderShape> {
  static constexpr std::array values{std::pair{"box", physics::ColliderShape::box},
                                     std::pair{"sphere", physics::ColliderShape::sphere},
                                     std::pair{"capsule", physics::ColliderShape::capsule},
                                     std::pair{"cylinder", physics::ColliderShape::cylinder}};
};
}  // namespace qv::scene
