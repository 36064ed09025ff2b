/*
 * Keeps a list of the living settings objects and picks from it the one that belongs to a given
 * world. Constructors and destructors maintain the list, lookups scan it, and fetch creates a node
 * with the component when the scan finds none. Reading the controller type creates nothing and
 * falls back to mobile.
 */
#include "platform/vehicle/vehicle_settings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::vehicle {
namespace {

// Every settings object alive, so finding the world's one costs no walk of the tree.
std::vector<VehicleSettings*>& instances() {
  // Built on first use, so it exists before the first object registers. It has no lock: create,
  // destroy and look up settings on one thread.
  static std::vector<VehicleSettings*> all;
  return all;
}

}  // namespace

VehicleSettings::VehicleSettings() {
  instances().push_back(this);
}

VehicleSettings::~VehicleSettings() {
  // Without this, find would follow a pointer to a destroyed object.
  std::erase(instances(), this);
}

VehicleSettings* VehicleSettings::find(const scene::World& world) {
  for (VehicleSettings* s : instances()) {
    // Attachment is tested first because node() is only meaningful then. With several in one
    // world, the earliest created wins.
    if (s->attached() && !s->destroying() && s->node().world() == &world) return s;
  }
  return nullptr;
}

scene::Ref<VehicleSettings> VehicleSettings::fetch(scene::World& world) {
  if (VehicleSettings* s = find(world)) return scene::Ref<VehicleSettings>(s);
  scene::Node& node = world.createNode("-VehicleSettings");
  // Keeps the player's choices when another scene is loaded.
  node.markSurvivesLoads();
  return scene::Ref<VehicleSettings>(node.addComponent<VehicleSettings>());
}

ControllerType VehicleSettings::controllerTypeIn(const scene::World& world) {
  const VehicleSettings* s = find(world);
  return s ? s->controllerType : ControllerType::mobile;
}

void VehicleSettings::SetTiltSensitivity(float sensitivity) {
  // NaN is not below zero, so it needs the finite test; 0 is accepted.
  if (!std::isfinite(sensitivity) || sensitivity < 0.0f) {
    log::warningf("vehicle settings: tilt sensitivity {} refused", sensitivity);
    return;
  }
  tiltSensitivity = sensitivity;
}

void VehicleSettings::SetControllerType(std::string type) {
  // The match is exact, including case, and an unknown name leaves the current type in place.
  for (const auto& [name, value] : scene::EnumNames<ControllerType>::values) {
    if (type == name) {
      controllerType = value;
      return;
    }
  }
  log::warningf("vehicle settings: unknown controller type '{}'", type);
}

void VehicleSettings::registerType(scene::TypeRegistry& registry) {
  registry.add<VehicleSettings>("VehicleSettings")
      .field("steerByTilt", &VehicleSettings::steerByTilt)
      .field("steerByWheel", &VehicleSettings::steerByWheel)
      .field("tiltSensitivity", &VehicleSettings::tiltSensitivity)
      .field("controllerType", &VehicleSettings::controllerType)
      .operation("SetSteerByTilt", &VehicleSettings::SetSteerByTilt)
      .operation("SetSteerByWheel", &VehicleSettings::SetSteerByWheel)
      .operation("SetTiltSensitivity", &VehicleSettings::SetTiltSensitivity)
      .operation("SetControllerType", &VehicleSettings::SetControllerType);
}

}  // namespace qv::vehicle
