#pragma once
// Rigidbody: makes its node's colliders, and those of descendants without a Rigidbody of
// their own, one body that moves.
//
//   {"type": "Rigidbody", "bodyType": "dynamic", "mass": 40}
//
// static     never moves by itself; moving the node from code teleports it
// dynamic    simulated; the PhysicsSystem writes its pose back to the node after each tick
// kinematic  moved by code: the node's pose is where the body goes by the end of the next
//            tick, so it pushes dynamic bodies out of its way

#include <glm/vec3.hpp>

#include "platform/physics/body_desc.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace qv::physics {

class Rigidbody : public scene::Component {
 public:
  BodyType bodyType = BodyType::dynamic;
  float mass = 1.0f;  // kg, dynamic bodies only
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  glm::vec3 centerOfMass{0.0f};  // in the node's frame
  bool neverSleep = false;
  // The node's components receive collision enters (and trigger events, for cars).
  bool watchContacts = false;

  // Values changed from code reach the physics with the next rebuild this asks for.
  void refresh();

  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace qv::physics

namespace qv::scene {
template <>
struct EnumNames<physics::BodyType> {
  static constexpr std::array values{std::pair{"static", physics::BodyType::fixed},
                                     std::pair{"dynamic", physics::BodyType::dynamic},
                                     std::pair{"kinematic", physics::BodyType::kinematic}};
};
}  // namespace qv::scene
