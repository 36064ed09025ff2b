#pragma once
// The World's insides, shared by its source files.

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/body_record.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/world.h"

namespace qv::physics {

// Bullet's pools start at 4096 contact manifolds and collision algorithms, about 4 MB touched at
// every scene load; a parking level keeps a few dozen contacts. Past the pool Bullet allocates
// one by one, so a small pool changes what a crowded scene costs, not what it does.
inline btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct World::Impl {
  // Declaration order is construction order: Bullet's parts before the world using them.
  btDefaultCollisionConfiguration configuration{collisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::map<BodyId, std::unique_ptr<BodyRecord>> bodies;
  std::vector<BodyRecord*> moving;  // non-static bodies, creation order
  std::uint32_t nextBodyId = 1;
  std::uint32_t generation = 0;  // unique among the Worlds of this process

  std::vector<std::pair<HookId, std::function<void()>>> hooks;
  HookId nextHookId = 1;
  bool stepping = false;

  ContactTracker tracker;
  std::vector<ContactEvent> events;
  std::vector<ContactEvent> pendingEvents;  // exits caused by removals between ticks
  std::uint64_t tick = 0;

  Impl();
  ~Impl();

  [[nodiscard]] BodyRecord* find(BodyId id) const {
    const auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : it->second.get();
  }
  // For mutators: logs when the id is unknown.
  BodyRecord* require(BodyId id, const char* operation) const;
  void runHooks();
};

}  // namespace qv::physics
