/*
 * Hands out one shared holder node, reusing it while it is alive; the world is checked before
 * anything changes, so a throw leaves holder_ as it was.
 */
#include "core/singleton_manager.h"

#include <stdexcept>
#include <string>

#include "platform/scene/world.h"

namespace quorvale {

qv::scene::Node& SingletonManager::holder() {
  if (holder_.alive()) return *holder_.get();
  qv::scene::World* world = qv::scene::World::current();
  if (world == nullptr) {
    throw std::logic_error("the singleton holder needs a running world, and there is none");
  }
  qv::scene::Node& node = world->createNode(std::string(kHolderName));
  node.markSurvivesLoads();
  holder_ = &node;
  return node;
}

}  // namespace quorvale
