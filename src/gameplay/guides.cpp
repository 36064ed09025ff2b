/*
 * Moves a guide arrow up and down on a timed sequence, and sends a navigation agent towards a node
 * while a flag is set. The arrow's sequence is started once and then keeps itself going, whereas
 * the chase is decided anew each frame.
 */
#include "gameplay/guides.h"

#include "platform/log/log.h"
#include "platform/nav/nav_agent_component.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"

namespace quorvale {

void ArrowControl::onFirstFrame() {
  pos = node().position();
  startSequence(bob());
}

qv::time::Sequence ArrowControl::bob() {
  // One run per up-and-down; running them back to back is the same as each starting the next.
  for (;;) {
    co_await qv::time::wait(kBobSeconds);
    qv::log::info("working");
    // pos holds the current place, not just the resting one: a y of 2 becomes 3, then 2 again. The
    // whole position is written, so a move made by other code is lost at the next step.
    pos.y += kBobHeight;
    node().setPosition(pos);
    co_await qv::time::wait(kBobSeconds);
    pos.y -= kBobHeight;
    node().setPosition(pos);
  }
}

void ArrowControl::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<ArrowControl>("ArrowControl").field("pos", &ArrowControl::pos);
}

void Animal_Enemy_Handler::onFirstFrame() {
  // Drops a value the flag was given before the first frame.
  isEnemy_Near_to_Player = false;
}

void Animal_Enemy_Handler::onFrame() {
  if (!isEnemy_Near_to_Player) return;
  auto* destination = requireNode(Enemy_Destination, "Enemy_Destination", *this, warnings_);
  auto* agent = this->agent();
  if (agent == nullptr) warnings_.warn(*this, "there is no NavAgent on this node to send");
  // Tested only after both lookups, so a missing agent is reported even when the destination is
  // missing too.
  if (destination == nullptr || agent == nullptr) return;
  agent->SetDestination(destination->position());
}

qv::nav::NavAgentComponent* Animal_Enemy_Handler::agent() {
  if (auto* kept = agent_.getIfAlive()) return kept;
  auto* found = node().getComponent<qv::nav::NavAgentComponent>();
  // A failed search stores null, so the next call searches again.
  agent_ = found;
  return found;
}

void Animal_Enemy_Handler::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<Animal_Enemy_Handler>("Animal_Enemy_Handler")
      .field("isEnemy_Near_to_Player", &Animal_Enemy_Handler::isEnemy_Near_to_Player)
      .field("Enemy_Destination", &Animal_Enemy_Handler::Enemy_Destination)
      .operation("SetEnemyNear", &Animal_Enemy_Handler::SetEnemyNear);
}

}  // namespace quorvale
