#pragma once
// NavAgent in the scene: walks its node over the scene's navigation mesh toward the point
// given to SetDestination (calling it every frame is cheap: the agent only plans again when
// the point has moved on). Each frame it moves the node's position and turns it about +Y to
// face where it walks; game time drives it, so it stands still while the game is paused. A
// node moved by code starts walking from where it was put. While the scene's walkable ground
// is still being built the agent waits where it is, and plans once the ground is there.
//
//   {"type": "NavAgent", "speed": 3.5, "acceleration": 8, "stoppingDistance": 0.5}
//
// A walking animal with colliders wants a kinematic Rigidbody, so that it is not baked into
// the walkable ground as a static obstacle.

#include <glm/vec3.hpp>

#include <cstdint>

#include "platform/nav/nav_agent.h"
#include "platform/scene/component.h"

namespace qv::scene {
class TypeRegistry;
}

namespace qv::nav {

class NavAgentComponent : public scene::Component {
 public:
  float speed = 3.0f;
  float acceleration = 0.0f;
  float stoppingDistance = 0.1f;
  float turnSpeed = 10.0f;  // rad/s
  bool updateRotation = true;

  void SetDestination(const glm::vec3& point);
  void Stop();
  [[nodiscard]] bool arrived() const { return agent_.arrived(); }
  [[nodiscard]] const NavAgent& agent() const { return agent_; }

  static void registerType(scene::TypeRegistry& registry);

  void onEnabled() override;
  void onFrame() override;

 private:
  void applyParams();

  NavAgent agent_;
  glm::vec3 lastPosition_{0.0f};
  std::uint64_t meshVersion_ = 0;  // of the mesh the agent last walked on
};

}  // namespace qv::nav
