/*
 * Claims the static instance for the first hub created and clears it, with both events' listeners,
 * between tests.
 */
#include "core/action_handler.h"

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

void ActionHandler::onCreated() {
  if (instance.alive()) {
    node().destroy();
    // Returning here keeps the duplicate from replacing the kept instance.
    return;
  }
  instance = this;
  node().markSurvivesLoads();
}

void ActionHandler::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<ActionHandler>("ActionHandler");
}

void ActionHandler::resetForTests() {
  instance.reset();
  ref_UIScreens.clearForTests();
  ref_UpdateUI.clearForTests();
}

}  // namespace quorvale
