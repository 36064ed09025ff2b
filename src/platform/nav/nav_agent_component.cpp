#include "platform/nav/nav_agent_component.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/log/log.h"
#include "platform/nav/navigation_system.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::nav {

void NavAgentComponent::applyParams() {
  NavAgentParams p = agent_.params();
  p.speed = speed;
  p.acceleration = acceleration;
  p.stoppingDistance = stoppingDistance;
  p.turnSpeed = turnSpeed;
  agent_.setParams(p);  // bad values are logged and the old ones kept
}

void NavAgentComponent::SetDestination(const glm::vec3& point) {
  agent_.setDestination(point);
}

void NavAgentComponent::Stop() {
  agent_.stop();
}

void NavAgentComponent::onEnabled() {
  applyParams();
  lastPosition_ = node().position();
  agent_.setPosition(lastPosition_);
}

void NavAgentComponent::onFrame() {
  scene::World& w = world();
  auto* navigation = w.service<NavigationSystem>();
  if (!navigation) return;
  scene::Node& self = node();
  if (self.position() != lastPosition_) agent_.setPosition(self.position());
  const NavMesh& mesh = navigation->meshFor(self.position());
  if (navigation->meshVersion() != meshVersion_) {
    // New ground (built in the background, say): a path planned on the old one is no use, and
    // a destination given while there was none gets its path now.
    meshVersion_ = navigation->meshVersion();
    agent_.requestReplan();
  }
  agent_.update(w.time().deltaTime(), mesh);
  self.setPosition(agent_.position());
  if (updateRotation && agent_.hasDestination()) {
    self.setRotation(glm::angleAxis(agent_.yaw(), glm::vec3(0.0f, 1.0f, 0.0f)));
  }
  lastPosition_ = self.position();
}

void NavAgentComponent::registerType(scene::TypeRegistry& registry) {
  registry.add<NavAgentComponent>("NavAgent")
      .field("speed", &NavAgentComponent::speed)
      .field("acceleration", &NavAgentComponent::acceleration)
      .field("stoppingDistance", &NavAgentComponent::stoppingDistance)
      .field("turnSpeed", &NavAgentComponent::turnSpeed)
      .field("updateRotation", &NavAgentComponent::updateRotation)
      .operation("Stop", &NavAgentComponent::Stop);
}

}  // namespace qv::nav
