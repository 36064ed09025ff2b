/*
 * Puts NavAgentComponent into a scene type registry, with its C++ type as the already-registered
 * test.
 */
#include "platform/nav/register_nav_components.h"

#include "platform/nav/nav_agent_component.h"

namespace qv::nav {

void registerNavComponents(scene::TypeRegistry& registry) {
  if (registry.find(std::type_index(typeid(NavAgentComponent)))) return;
  NavAgentComponent::registerType(registry);
}

}  // namespace qv::nav
