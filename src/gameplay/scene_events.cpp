/*
 * Turns what happens to the player's car into the call lists set in the scene. PlayerContactEvents
 * finds the SceneTrigger on the other side of a contact and keeps the zones the car is in, so that
 * repeated stay reports become one entry, later matched by one exit. Hard impacts become calls
 * carrying a damage figure, and ShownEvents makes its calls whenever it is enabled.
 */
#include "gameplay/scene_events.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace quorvale {
namespace {

void invokeAll(const qv::scene::Component& from, const std::vector<qv::scene::Call>& calls,
               const qv::scene::Value& arg = {}) {
  if (calls.empty()) return;
  qv::scene::invokeCalls(calls, from.world().registry(), arg);
}

SceneTrigger* triggerOf(const qv::scene::Contact& contact) {
  return contact.other != nullptr ? contact.other->getComponent<SceneTrigger>() : nullptr;
}

}  // namespace

void SceneTrigger::carEntered() {
  // Counts every entry, including those that "once" keeps from making calls.
  ++entries_;
  if (once && entries_ > 1) return;
  invokeAll(*this, onEnter);
}

void SceneTrigger::carLeft() {
  // "once" does not apply here: the exit calls are made on each exit.
  invokeAll(*this, onExit);
}

void SceneTrigger::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<SceneTrigger>("SceneTrigger")
      .field("onEnter", &SceneTrigger::onEnter)
      .field("onExit", &SceneTrigger::onExit)
      .field("once", &SceneTrigger::once);
}

float PlayerContactEvents::damageFor(float impactSpeed) const {
  // Written as a negated comparison so that a NaN speed also gives 0.
  if (!(impactSpeed >= hardImpactSpeed)) return 0.0f;
  // With the defaults, 5 m/s gives 10 + 8 * 2 = 26, and the cap of 60 is reached at 9.25 m/s.
  return std::min(maxDamage, minDamage + damagePerSpeed * (impactSpeed - hardImpactSpeed));
}

void PlayerContactEvents::onTriggerStay(const qv::scene::Contact& contact) {
  SceneTrigger* zone = triggerOf(contact);
  if (zone == nullptr) return;
  const qv::scene::Ref<SceneTrigger> ref(zone);
  // A zone already listed was entered earlier, so only the first stay report counts as the entry.
  if (std::find(inside_.begin(), inside_.end(), ref) != inside_.end()) return;
  inside_.push_back(ref);
  zone->carEntered();
}

void PlayerContactEvents::onTriggerExit(const qv::scene::Contact& contact) {
  SceneTrigger* zone = triggerOf(contact);
  if (zone == nullptr) return;
  const auto it = std::find(inside_.begin(), inside_.end(), qv::scene::Ref<SceneTrigger>(zone));
  // An exit without a noted entry is ignored, so onExit is not called for a zone the car was never
  // counted into.
  if (it == inside_.end()) return;
  inside_.erase(it);
  zone->carLeft();
}

void PlayerContactEvents::onCollisionEnter(const qv::scene::Contact& contact) {
  const float damage = damageFor(contact.impactSpeed);
  if (damage > 0.0f) invokeAll(*this, onHardImpact, qv::scene::Value(damage));
}

void PlayerContactEvents::onDisabled() {
  // A hidden car is out of the physics and hears no exits: it starts afresh when shown.
  inside_.clear();
}

void PlayerContactEvents::registerType(qv::scene::TypeRegistry& registry) {
  using P = PlayerContactEvents;
  registry.add<P>("PlayerContactEvents")
      .field("hardImpactSpeed", &P::hardImpactSpeed)
      .field("minDamage", &P::minDamage)
      .field("damagePerSpeed", &P::damagePerSpeed)
      .field("maxDamage", &P::maxDamage)
      .field("onHardImpact", &P::onHardImpact);
}

void ShownEvents::onEnabled() {
  invokeAll(*this, onShown);
}

void ShownEvents::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<ShownEvents>("ShownEvents").field("onShown", &ShownEvents::onShown);
}

}  // namespace quorvale
