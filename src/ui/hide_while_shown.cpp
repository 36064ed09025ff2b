/*
 * Ties a target node's visibility to this component's enabled state, with hidTarget_ carrying what
 * onEnabled found over to onDisabled.
 */
#include "ui/hide_while_shown.h"

#include "platform/log/log.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

void HideWhileShown::onEnabled() {
  qv::scene::Node* node = target.getIfAlive();
  if (node == nullptr) {
    qv::log::warningf("{}: target is {}; nothing is hidden", describe(), target.describe());
    return;
  }
  // Read before hiding: a target that was already hidden leaves the flag false, so onDisabled does
  // not show it.
  hidTarget_ = node->shown();
  node->setShown(false);
}

void HideWhileShown::onDisabled() {
  if (!hidTarget_) return;
  hidTarget_ = false;
  if (qv::scene::Node* node = target.getIfAlive()) node->setShown(true);
}

void HideWhileShown::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<HideWhileShown>("HideWhileShown").field("target", &HideWhileShown::target);
}

}  // namespace quorvale
