#pragma once
// Registers the core's scene components (Game_Controller, Constants, ActionHandler,
// EventManager) with their fields and operations, so scene files can name them.

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

void registerCoreComponents(qv::scene::TypeRegistry& registry);

}  // namespace quorvale
