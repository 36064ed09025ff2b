#pragma once
// Code that keeps bodies of its own in the PhysicsSystem's world, outside the
// Collider/Rigidbody path: the car, whose chassis and wheels the car controller builds.
// The system tells it when the world is made and when it goes (each scene load makes a fresh
// one), and brackets every tick so it can take node moves in and write its poses out.

#include <optional>

#include "platform/physics/pose.h"
#include "platform/physics/world.h"

namespace qv::physics {

class PhysicsClient {
 public:
  virtual ~PhysicsClient() = default;

  // Build your bodies in `world`; it stays until detachPhysics().
  virtual void attachPhysics(World& world) = 0;
  // Forget every body and id of the world: it is about to be destroyed (or the client is
  // leaving the system). The bodies go with the world; removing them is allowed too.
  virtual void detachPhysics() = 0;
  // Before each tick: a node moved by code since the last tick is taken in here.
  virtual void beforePhysicsTick() {}
  // After each tick, before contacts are dispatched: write poses back to the nodes.
  virtual void afterPhysicsTick() {}
  // Where its node is drawn between ticks (alpha 0..1 from the last tick to the next).
  [[nodiscard]] virtual std::optional<Pose> interpolatedPose(float /*alpha*/) const {
    return std::nullopt;
  }
};

}  // namespace qv::physics
