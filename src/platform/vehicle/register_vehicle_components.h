#pragma once
// Registers the vehicle package's scene components (VehicleController, VehicleSettings,
// ChaseCamera, PadButton, SteeringWheel) with their scene-file fields and operations.
// Calling it again on the same registry does nothing.

#include "platform/scene/type_registry.h"

namespace qv::vehicle {

void registerVehicleComponents(scene::TypeRegistry& registry);

}  // namespace qv::vehicle
