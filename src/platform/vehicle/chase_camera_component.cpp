/*
 * Drives the scene's chase camera. Each late frame picks a car, hands its pose, speed and chassis
 * to the camera math, and moves the component's own node to the resulting pose. Enabled cameras of
 * all worlds share one process-wide list, from which current() picks by world. onCreated() copies
 * the settings and start view into the math object, so later writes to those two fields do not
 * reach it; distance and height then change through their setters.
 */
#include "platform/vehicle/chase_camera_component.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/physics_system.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/vehicle/vehicle_controller.h"

namespace qv::vehicle {
namespace {

// Enabled cameras, oldest first: the last one is the world's camera.
std::vector<ChaseCameraComponent*>& enabledCameras() {
  static std::vector<ChaseCameraComponent*> all;
  return all;
}

}  // namespace

ChaseCameraComponent::ChaseCameraComponent() = default;

ChaseCameraComponent::~ChaseCameraComponent() {
  // The list holds raw pointers, so a component must leave it before it dies, even if it was never
  // disabled.
  std::erase(enabledCameras(), this);
}

ChaseCameraComponent* ChaseCameraComponent::current(const scene::World& world) {
  const auto& all = enabledCameras();
  // Searched from the back because the newest sits last: with A and B in this world and C, enabled
  // after them, in another, the answer is B.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->node().world() == &world) return *it;
  }
  return nullptr;
}

void ChaseCameraComponent::onCreated() {
  camera_ = ChaseCamera(settings);
  camera_.setView(startView);
}

void ChaseCameraComponent::onEnabled() {
  // Erasing first moves an already listed camera to the end instead of listing it twice. The snap
  // stops it from gliding in from the pose it had before it was disabled.
  std::erase(enabledCameras(), this);
  enabledCameras().push_back(this);
  camera_.snap();
}

void ChaseCameraComponent::onDisabled() {
  std::erase(enabledCameras(), this);
}

VehicleController* ChaseCameraComponent::findTarget() {
  // An explicit target wins even when disabled or driven by the computer. Once it is gone the
  // result is null, not some other car.
  if (target.isSet()) return target.getIfAlive();
  // The car already followed is kept while it still qualifies, so another player car that comes
  // earlier in the search does not take the camera over.
  if (VehicleController* v = followed_.getIfAlive();
      v && v->isActiveAndEnabled() && !v->drivenByComputer()) {
    return v;
  }
  for (VehicleController* v : world().findComponents<VehicleController>()) {
    if (v->isActiveAndEnabled() && !v->drivenByComputer()) return v;
  }
  return nullptr;
}

void ChaseCameraComponent::onLateFrame() {
  VehicleController* car = findTarget();
  if (!car) {
    // The pose and node stay where they were. Forgetting the car makes the next one found count as
    // new, so the camera snaps to it.
    followed_.reset();
    return;
  }
  // A new car or a changed placement count means the pose has jumped, so the camera jumps too
  // instead of sweeping across the scene. This must come before update(), which carries out the
  // snap.
  if (car != followed_.getIfAlive() || car->placements() != followedPlacements_) {
    camera_.snap();
    followed_ = scene::Ref<VehicleController>(car);
    followedPlacements_ = car->placements();
  }
  scene::World& w = world();
  const auto* physics = w.service<physics::PhysicsSystem>();
  const CarController* body = car->car();
  physics::Pose followedPose = car->interpolatedPose();
  // The lift raises only this local pose, not the car. A non-finite lift is skipped, as it would
  // spoil the whole camera pose.
  if (std::isfinite(car->cameraLift)) followedPose.position.y += car->cameraLift;
  camera_.setCarSpeed(car->speedKmh());
  pose_ = camera_.update(followedPose, w.time().unscaledDeltaTime(),
                         physics ? &physics->physicsWorld() : nullptr,
                         body ? body->chassis() : physics::BodyId{});
  moveNode();
}

// The half turn about Y is multiplied on the right, so it acts in the camera's own frame: +Z and
// -Z swap while up stays up.
void ChaseCameraComponent::moveNode() {
  scene::Node& self = node();
  self.setPosition(pose_.position);
  // The camera looks down its -Z; the node's forward is +Z.
  self.setRotation(pose_.rotation * glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
}

glm::mat4 ChaseCameraComponent::viewMatrix() const {
  return glm::lookAt(pose_.position, pose_.position + pose_.forward(), pose_.up());
}

glm::mat4 ChaseCameraComponent::projectionMatrix(float aspect) const {
  // A window of zero height gives no usable aspect; 1 keeps the matrix finite.
  const float a = std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
  return glm::perspective(glm::radians(fieldOfView), a, nearPlane, farPlane);
}

void ChaseCameraComponent::registerType(scene::TypeRegistry& registry) {
  registry.add<ChaseCameraComponent>("ChaseCamera")
      .field("target", &ChaseCameraComponent::target)
      .field("settings", &ChaseCameraComponent::settings)
      .field("startView", &ChaseCameraComponent::startView)
      .field("fieldOfView", &ChaseCameraComponent::fieldOfView)
      .field("near", &ChaseCameraComponent::nearPlane)
      .field("far", &ChaseCameraComponent::farPlane)
      .operation("NextView", &ChaseCameraComponent::NextView)
      .operation("SetDistance", &ChaseCameraComponent::setDistance)
      .operation("SetHeight", &ChaseCameraComponent::setHeight);
}

}  // namespace qv::vehicle
