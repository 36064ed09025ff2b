#pragma once
// The physics world: rigid bodies on Bullet with Y up and gravity -9.81.
//
// The caller owns the fixed-step accumulator and calls step() once per due tick of
// kTickSeconds: pre-tick hooks run first (cars apply their forces there), then one Bullet
// step, then the contacts of watched bodies become events(), which the caller dispatches
// after the tick. Nothing calls back into game code from inside Bullet.
//
// The same bodies created in the same order with the same inputs give the same trajectory,
// bit for bit: everything is ordered by BodyId, never by address.
//
// Unknown or removed ids are tolerated: mutators log a warning and do nothing, queries
// return neutral values (identity pose, zero velocity, empty tag).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/body_desc.h"
#include "platform/physics/body_id.h"
#include "platform/physics/contact_event.h"
#include "platform/physics/pose.h"
#include "platform/physics/query.h"
#include "platform/physics/static_collider.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace qv::physics {

class World;
namespace bullet {
btDiscreteDynamicsWorld& dynamicsWorld(World& world);
btRigidBody* rigidBody(World& world, BodyId id);
BodyId bodyOf(const World& world, const btRigidBody* body);
}  // namespace bullet

class World {
 public:
  static constexpr float kTickSeconds = 0.02f;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Bodies. addBody returns an invalid id (and logs why) for a description that fails
  // validateBodyDesc().
  BodyId addBody(const BodyDesc& desc);
  void removeBody(BodyId id);
  [[nodiscard]] bool contains(BodyId id) const;
  [[nodiscard]] std::size_t bodyCount() const;
  [[nodiscard]] BodyType type(BodyId id) const;
  [[nodiscard]] bool isTrigger(BodyId id) const;
  [[nodiscard]] const std::string& tag(BodyId id) const;
  [[nodiscard]] std::uint64_t userId(BodyId id) const;
  [[nodiscard]] int colliderCount(BodyId id) const;
  [[nodiscard]] const std::string& colliderTag(BodyId id, int collider) const;
  [[nodiscard]] std::uint64_t colliderUserId(BodyId id, int collider) const;

  // Motion. setPose teleports (no interpolation across it) and clears velocities;
  // moveKinematic sets where a kinematic body is at the end of the next tick, so it pushes.
  void setPose(BodyId id, const Pose& pose);
  void moveKinematic(BodyId id, const Pose& pose);
  [[nodiscard]] Pose pose(BodyId id) const;
  // Between the poses at the end of the tick before last and of the last tick (alpha 0..1,
  // clamped), whatever was set since; for rendering between ticks.
  [[nodiscard]] Pose interpolatedPose(BodyId id, float alpha) const;
  // Linear velocity is that of the centre of mass.
  [[nodiscard]] glm::vec3 linearVelocity(BodyId id) const;
  [[nodiscard]] glm::vec3 angularVelocity(BodyId id) const;
  // Dynamic bodies only (kinematic ones move with moveKinematic).
  void setVelocity(BodyId id, const glm::vec3& linear, const glm::vec3& angular);
  // Forces last for the next tick only: re-apply them every tick (from a pre-tick hook).
  void applyForce(BodyId id, const glm::vec3& force);
  void applyForceAt(BodyId id, const glm::vec3& force, const glm::vec3& worldPoint);
  void applyImpulseAt(BodyId id, const glm::vec3& impulse, const glm::vec3& worldPoint);
  void setGravity(const glm::vec3& gravity);
  [[nodiscard]] glm::vec3 gravity() const;

  // Ticks. Hooks run in the order they were added, at the start of every step().
  using HookId = std::uint32_t;
  HookId addPreTickHook(std::function<void()> hook);
  void removePreTickHook(HookId id);
  void step();
  [[nodiscard]] std::uint64_t tickCount() const;

  // Events of watched bodies for the last tick, ordered by (self, other) creation order.
  // Trigger events need a watched body created with BodyDesc::vehicle.
  void watch(BodyId id, bool watched = true);
  [[nodiscard]] bool isWatched(BodyId id) const;
  [[nodiscard]] const std::vector<ContactEvent>& events() const;
  // The hardest hit of the last tick for a watched body or one with reportImpacts.
  [[nodiscard]] Impact strongestImpact(BodyId id) const;

  // Queries; nothing is hit for a zero-length or non-finite segment.
  [[nodiscard]] std::optional<RayHit> raycast(const glm::vec3& from, const glm::vec3& to,
                                              const QueryFilter& filter = {}) const;
  [[nodiscard]] std::optional<RayHit> sphereSweep(const glm::vec3& from, const glm::vec3& to,
                                                  float radius,
                                                  const QueryFilter& filter = {}) const;
  // The first body (in creation order) whose colliders overlap the ball; for "is this point
  // inside something" pass a small radius.
  [[nodiscard]] std::optional<OverlapHit> sphereOverlap(const glm::vec3& centre, float radius,
                                                        const QueryFilter& filter = {}) const;
  // Every collider of every static, non-trigger body, in creation order.
  [[nodiscard]] std::vector<StaticCollider> staticColliders() const;
  // Every static, non-trigger body as a description, in creation order: the scenery, to be
  // copied into a world of its own (a run re-simulated beside the live one).
  [[nodiscard]] std::vector<BodyDesc> sceneryBodies() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;

  friend btDiscreteDynamicsWorld& bullet::dynamicsWorld(World& world);
  friend btRigidBody* bullet::rigidBody(World& world, BodyId id);
  friend BodyId bullet::bodyOf(const World& world, const btRigidBody* body);
};

}  // namespace qv::physics
