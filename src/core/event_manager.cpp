/*
 * Registers the hub under its type name, with no operations attached.
 */
#include "core/event_manager.h"

#include "platform/scene/type_registry.h"

namespace quorvale {

void EventManager::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<EventManager>("EventManager");
}

}  // namespace quorvale
