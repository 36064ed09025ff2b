#pragma once
// Registers the menus' scene components with their fields and operations, so scene files can
// name them. Each component registers itself; the list grows as the menus do.

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

void registerMenuComponents(qv::scene::TypeRegistry& registry);

}  // namespace quorvale
