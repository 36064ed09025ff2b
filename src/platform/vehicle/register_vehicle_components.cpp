/*
 * Adds the package's component types to a scene type registry, once per registry.
 */
#include "platform/vehicle/register_vehicle_components.h"

#include "platform/vehicle/chase_camera_component.h"
#include "platform/vehicle/pad_button.h"
#include "platform/vehicle/steering_wheel.h"
#include "platform/vehicle/trigger_probe.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace qv::vehicle {

void registerVehicleComponents(scene::TypeRegistry& registry) {
  // VehicleController stands for the whole set: if it is already known, none of the others is
  // added, so it should not be registered separately beforehand.
  if (registry.find(std::type_index(typeid(VehicleController)))) return;
  VehicleController::registerType(registry);
  VehicleSettings::registerType(registry);
  ChaseCameraComponent::registerType(registry);
  PadButton::registerType(registry);
  SteeringWheel::registerType(registry);
  TriggerProbe::registerType(registry);
}

}  // namespace qv::vehicle
