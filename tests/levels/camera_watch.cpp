/*
 * Tests the followed camera's eye against the physics colliders after a frame, counts the frames
 * in which it overlaps one and keeps a description of the first. It then presses the camera button
 * if a press is due, so a new view is first judged on the next call.
 */
#include "camera_watch.h"

#include <fmt/format.h>

#include "gameplay/change_camera.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/world.h"
#include "platform/vehicle/chase_camera_component.h"
#include "platform/vehicle/vehicle_controller.h"

namespace qv::levels {
namespace {

// The camera's near plane is 0.1 m from its eye: anything closer cuts into the picture.
constexpr float kEyeRadius = 0.1f;

const char* viewName(vehicle::CameraView view) {
  for (const auto& [name, value] : scene::EnumNames<vehicle::CameraView>::values) {
    if (value == view) return name;
  }
  return "unknown";
}

}  // namespace

void CameraWatch::afterFrame(scene::World& world, float elapsed) {
  auto* camera = vehicle::ChaseCameraComponent::current(world);
  auto* physics = world.service<physics::PhysicsSystem>();
  if (camera == nullptr || physics == nullptr) return;
  physics::QueryFilter solid;
  // The followed car's chassis is left out, so a view close to the car doesn't count as inside it.
  if (const vehicle::VehicleController* car = camera->followed(); car && car->car()) {
    solid.ignore = car->car()->chassis();
  }
  const physics::World& bodies = physics->physicsWorld();
  const glm::vec3 eye = camera->pose().position;
  if (const auto hit = bodies.sphereOverlap(eye, kEyeRadius, solid)) {
    if (insideFrames_++ == 0) {
      firstInside_ =
          fmt::format("at {:.1f} s the {} view's eye ({:.2f}, {:.2f}, {:.2f}) is inside \"{}\"",
                      elapsed, viewName(camera->view()), eye.x, eye.y, eye.z,
                      bodies.colliderTag(hit->body, hit->collider));
    }
  }
  // Advancing by the fixed interval rather than from elapsed keeps presses due at 3, 6, 9 seconds,
  // without drift from late frames.
  if (cycleViews_ && elapsed >= nextPress_) {
    nextPress_ += kPressEvery;
    if (auto* button = world.findComponent<quorvale::ChangeCamera>()) button->CameraChange();
  }
}

}  // namespace qv::levels
