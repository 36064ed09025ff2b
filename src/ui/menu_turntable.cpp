#include "ui/menu_turntable.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {

void MenuTurntable::onFrame() {
  if (!std::isfinite(degreesPerSecond)) return;
  const float degrees = degreesPerSecond * world().time().deltaTime();
  if (degrees == 0.0f) return;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
  qv::scene::Node& n = node();
  // Keep the rotation unit length: it is multiplied every frame for as long as the menu runs.
  n.setLocalRotation(glm::normalize(turn * n.localRotation()));
}

void MenuTurntable::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<MenuTurntable>("MenuTurntable")
      .field("degreesPerSecond", &MenuTurntable::degreesPerSecond);
}

}  // namespace quorvale
