#include "selection/car_rotation.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {

void Car_Rotation::onFrame() {
  const float degrees = kDegreesPerSecond * world().time().deltaTime();
  // Multiplied on the right: the turn is about the node's own up axis, not the parent's.
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
  node().setLocalRotation(glm::normalize(node().localRotation() * turn));
}

void Car_Rotation::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<Car_Rotation>("Car_Rotation");
}

}  // namespace quorvale
