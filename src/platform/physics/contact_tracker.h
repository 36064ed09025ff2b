#pragma once
// Turns Bullet's contact manifolds into the per-tick events of watched bodies and the impact
// summary of bodies that report impacts. Runs once after each Bullet step.
//
// Only points at distance <= 0 count as touching: Bullet keeps points a few centimetres
// apart too, which would make triggers fire early. Trigger overlaps are tested afresh each
// tick rather than read from the persistent manifold, because nothing pushes a body out of a
// trigger and the manifold keeps the deep point from the moment it entered until the bounding
// boxes part, which makes exits late. A collision pair stays "in touch" for a short grace
// after its last touching point, because a car pushing against a hurdle (and a compound
// chassis) loses and regains contact from one tick to the next.

#include <cstdint>
#include <map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/body_id.h"
#include "platform/physics/contact_event.h"

namespace qv::physics {

struct BodyRecord;

class ContactTracker {
 public:
  static constexpr std::uint64_t kGraceTicks = 5;

  // Appends this tick's events, ordered by (self, other) creation order.
  void update(btCollisionWorld& world, std::uint64_t tick, std::vector<ContactEvent>& out);
  // The body is leaving the world: triggers it was inside (or that contained it) exit.
  void forget(BodyId id, std::vector<ContactEvent>& exits);
  // Drops the pairs of a body that is no longer watched, without events.
  void stopWatching(BodyId id);
  [[nodiscard]] Impact strongestImpact(BodyId id) const;

 private:
  struct Key {
    BodyId self;
    BodyId other;
    auto operator<=>(const Key&) const = default;
  };
  struct Sample {
    bool trigger = false;
    bool watched = false;
    bool touching = false;
    bool pushed = false;  // the solver pushed at least one point: counts as an impact
    float depth = 0.0f;
    int selfCollider = 0;
    int otherCollider = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float impulse = 0.0f;
    float closingSpeed = 0.0f;
  };
  struct PairState {
    bool trigger = false;
    bool inTouch = false;
    std::uint64_t lastTouchTick = 0;
    float approachSpeed = 0.0f;  // fastest closing speed seen before the touch began
  };

  static void sample(const btPersistentManifold& manifold, const BodyRecord& self,
                     const BodyRecord& other, bool selfIsBody0, std::map<Key, Sample>& samples);
  static void probeTrigger(btCollisionWorld& world, const BodyRecord& self,
                           const BodyRecord& trigger, std::map<Key, Sample>& samples);
  void updatePair(const Key& key, const Sample* sample, std::uint64_t tick,
                  std::vector<ContactEvent>& out);
  void noteImpact(const Key& key, const Sample& sample);

  std::map<Key, PairState> pairs_;
  std::map<BodyId, Impact> impacts_;
};

}  // namespace qv::physics
