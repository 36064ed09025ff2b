#pragma once
// Registers the selection screens' components (garage, mission, level and animal selection) with
// their fields and operations, so scene files can name them.

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

void registerSelectionComponents(qv::scene::TypeRegistry& registry);

}  // namespace quorvale
