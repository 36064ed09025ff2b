#pragma once
// ArrowControl: a guide arrow over a bay. It rests 0.45 s where it was placed, then 0.45 s one
// unit higher, and so on for as long as it exists. It is placed by absolute world position, so
// it does not follow a moving parent, and it stands still while the game is frozen (the waits
// run in game time). Each move up logs "working".
//
// Animal_Enemy_Handler: while its flag is set, the navigation agent on the same node heads for
// the destination node's current position, refreshed every frame. No game code sets the flag;
// a scene event does. The agent is looked up once and kept while it lives.

#include <glm/vec3.hpp>

#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::nav {
class NavAgentComponent;
}

namespace quorvale {

class ArrowControl : public qv::scene::Component {
 public:
  static constexpr float kBobSeconds = 0.45f;
  static constexpr float kBobHeight = 1.0f;

  glm::vec3 pos{0.0f};  // the resting place, taken before the first frame

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFirstFrame() override;

 private:
  qv::time::Sequence bob();
};

class Animal_Enemy_Handler : public qv::scene::Component {
 public:
  bool isEnemy_Near_to_Player = false;
  qv::scene::Ref<qv::scene::Node> Enemy_Destination;

  // For the scene event that starts or ends the chase.
  void SetEnemyNear(bool isNear) { isEnemy_Near_to_Player = isNear; }

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFirstFrame() override;
  void onFrame() override;

 private:
  // The node's navigation agent: the kept one while it lives, otherwise looked up again.
  qv::nav::NavAgentComponent* agent();

  qv::scene::Ref<qv::nav::NavAgentComponent> agent_;
  SetupWarnings warnings_;
};

}  // namespace quorvale
