#pragma once
// Scene events that the level designer wires in the scene file, without game code knowing.
//
// SceneTrigger sits on a trigger zone and holds the calls made when the player's car drives
// into it and out of it; with "once" the entry calls are made the first time only.
//   {"type": "SceneTrigger", "once": true, "onEnter": [{"target": "../Animal",
//     "call": "Animal_Enemy_Handler.SetEnemyNear", "arg": true}]}
//
// PlayerContactEvents sits on the player's car, the only body the physics tells about its
// contacts: it passes entries and exits of zones on to their SceneTrigger, and turns a hard
// impact into a damage call whose argument is the damage (the status HUD's health bar):
//   damage = minDamage + damagePerSpeed * (impact speed - hardImpactSpeed), at most maxDamage,
// for impacts of at least hardImpactSpeed m/s; gentler touches do no damage.
//   {"type": "PlayerContactEvents", "onHardImpact": [{"target": "/StatusHud",
//     "call": "UIController.damage_HealthBAR"}]}
//
// ShownEvents makes its calls each time its node is shown (a banner that passes a report on).

#include <vector>

#include "platform/scene/call.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene

namespace quorvale {

class SceneTrigger : public qv::scene::Component {
 public:
  std::vector<qv::scene::Call> onEnter;
  std::vector<qv::scene::Call> onExit;
  bool once = false;

  void carEntered();
  void carLeft();
  [[nodiscard]] int entries() const { return entries_; }

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  int entries_ = 0;
};

class PlayerContactEvents : public qv::scene::Component {
 public:
  float hardImpactSpeed = 3.0f;  // m/s, about 11 km/h of closing speed
  float minDamage = 10.0f;
  float damagePerSpeed = 8.0f;  // per m/s above hardImpactSpeed
  float maxDamage = 60.0f;
  std::vector<qv::scene::Call> onHardImpact;

  // The damage an impact does; 0 below the hard-impact speed.
  [[nodiscard]] float damageFor(float impactSpeed) const;

  void onTriggerStay(const qv::scene::Contact& contact) override;
  void onTriggerExit(const qv::scene::Contact& contact) override;
  void onCollisionEnter(const qv::scene::Contact& contact) override;
  void onDisabled() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  std::vector<qv::scene::Ref<SceneTrigger>> inside_;
};

class ShownEvents : public qv::scene::Component {
 public:
  std::vector<qv::scene::Call> onShown;

  void onEnabled() override;

  static void registerType(qv::scene::TypeRegistry& registry);
};

}  // namespace quorvale
