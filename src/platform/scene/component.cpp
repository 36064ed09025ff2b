/*
 * Ties a component to its node and, through it, to the world that runs its sequences and scheduled
 * operations. Starting work goes through world() and throws when there is none; stopping or
 * cancelling then does nothing.
 */
#include "platform/scene/component.h"

#include <stdexcept>

#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace qv::scene {

Component::~Component() {
  markDestroyed();
}

Node& Component::node() const {
  if (!node_) throw std::logic_error("component " + typeName_ + " is not attached to a node");
  return *node_;
}

World& Component::world() const {
  World* w = node_ ? node_->world() : nullptr;
  if (!w) throw std::logic_error(describe() + " is not in a world");
  return *w;
}

std::string Component::describe() const {
  return "component " + typeName_ + (node_ ? " on " + node_->path() : std::string(" (detached)"));
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the refresh, so the world sees the new state. Outside a world only the flag
  // changes.
  enabled_ = enabled;
  if (node_ && node_->world()) node_->world()->refreshComponent(*this);
}

void Component::startSequence(time::Sequence sequence) {
  world().startSequence(*this, std::move(sequence));
}

void Component::stopAllSequences() {
  if (node_ && node_->world()) node_->world()->sequences().stopOwner(id_);
}

void Component::schedule(std::string_view operation, float delay) {
  world().schedule(*this, operation, delay);
}

void Component::cancelScheduled(std::string_view operation) {
  if (node_ && node_->world()) node_->world()->cancelScheduled(*this, operation);
}

void Component::destroy() {
  if (node_ && node_->world()) {
    node_->world()->requestDestroy(*this);
  } else {
    // With no world there is no queue to join: the component is only marked, not deleted here.
    destroying_ = true;
  }
}

}  // namespace qv::scene
