#pragma once
// Registers the gameplay components (the HUD and level controller, its panels, the parking
// judge, the status HUD, cameras and guides, the driving pad) with their scene-file fields and
// operations. The scenes that use them also need the UI, audio, vehicle, physics and
// navigation components, which their own modules register.

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

void registerGameplayComponents(qv::scene::TypeRegistry& registry);

}  // namespace quorvale
