/*
 * Turns Bullet's contacts after a tick into events for watched bodies and into each monitored
 * body's strongest impact. update() gathers one Sample per pair of self and other: solid pairs
 * from the existing manifolds, trigger pairs from fresh probes. It then compares the samples with
 * pairs_, the memory carried between ticks, to tell a new touch from a lasting one and to notice
 * exits. impacts_ is rebuilt on each update, while forget() and stopWatching() drop what is
 * remembered about a body.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <iterator>

#include "platform/physics/body_record.h"
#include "platform/physics/bullet_convert.h"

namespace qv::physics {
namespace {

// Uses the velocities saved at the start of the tick, because the solver has already altered the
// live ones. Spin adds its cross product with the arm: spin (0, 2, 0) and arm (1, 0, 0) add (0, 0,
// -2).
btVector3 velocityAt(const BodyRecord& r, const btVector3& point) {
  if (!r.moves()) return {0, 0, 0};
  const btVector3 arm = point - r.body->getWorldTransform().getOrigin();
  return r.preLinear + r.preAngular.cross(arm);
}

bool monitored(const BodyRecord& r) {
  return r.watched || r.reportImpacts;
}

// Collects the deepest point of a fresh narrowphase query between a body and a trigger.
struct OverlapProbe final : btCollisionWorld::ContactResultCallback {
  explicit OverlapProbe(const btCollisionObject* selfObject) : self(selfObject) {}

  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* wrap0, int,
                           int index0, const btCollisionObjectWrapper*, int, int index1) override {
    // Distances are negative inside, so a smaller value is deeper. Separated points and points no
    // deeper than the best so far are skipped.
    if (p.getDistance() > 0.0f || (touching && p.getDistance() >= depth)) return 0.0f;
    // The two objects may arrive in either order, so the indices are assigned by identity rather
    // than by position.
    const bool selfFirst = wrap0->getCollisionObject() == self;
    touching = true;
    depth = p.getDistance();
    point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
    selfIndex = selfFirst ? index0 : index1;
    otherIndex = selfFirst ? index1 : index0;
    return 0.0f;
  }

  const btCollisionObject* self;
  bool touching = false;
  float depth = 0.0f;
  btVector3 point{0, 0, 0};
  int selfIndex = -1;
  int otherIndex = -1;
};

}  // namespace

void ContactTracker::probeTrigger(btCollisionWorld& world, const BodyRecord& self,
                                  const BodyRecord& trigger, std::map<Key, Sample>& samples) {
  const Key key{self.id, trigger.id};
  if (!self.watched || samples.count(key) != 0) return;  // compounds may bring several manifolds
  OverlapProbe probe(self.body.get());
  world.contactPairTest(self.body.get(), trigger.body.get(), probe);
  // Stored even when the probe finds no touch, so that the same pair is not probed twice in one
  // tick.
  Sample& s = samples[key];
  s.trigger = true;
  s.watched = true;
  if (!probe.touching) return;
  s.touching = true;
  s.depth = probe.depth;
  s.point = bullet::toGlm(probe.point);
  // A trigger has no contact normal worth reporting; point from its centre toward ours.
  const btVector3 apart =
      self.body->getWorldTransform().getOrigin() - trigger.body->getWorldTransform().getOrigin();
  // Coinciding centres give no direction to normalise, so straight up is used.
  s.normal = apart.fuzzyZero() ? glm::vec3(0.0f, 1.0f, 0.0f) : bullet::toGlm(apart.normalized());
  s.selfCollider = self.colliderFromIndex(probe.selfIndex);
  s.otherCollider = trigger.colliderFromIndex(probe.otherIndex);
}

void ContactTracker::sample(const btPersistentManifold& manifold, const BodyRecord& self,
                            const BodyRecord& other, bool selfIsBody0,
                            std::map<Key, Sample>& samples) {
  // Several manifolds of one pair share this sample: impulses add up, while the point and normal
  // come from the deepest touch.
  Sample& s = samples[Key{self.id, other.id}];
  s.trigger = other.trigger;
  s.watched = self.watched;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& p = manifold.getContactPoint(i);
    const float distance = p.getDistance();
    const float impulse = p.getAppliedImpulse();
    // Bullet's normal points from body 1 toward body 0.
    const btVector3 normal = selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    const btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
    if (distance <= 0.0f) {
      if (!s.touching || distance < s.depth) {
        s.depth = distance;
        s.point = bullet::toGlm(point);
        s.normal = bullet::toGlm(normal);
        s.selfCollider = self.colliderFromIndex(selfIsBody0 ? p.m_index0 : p.m_index1);
        s.otherCollider = other.colliderFromIndex(selfIsBody0 ? p.m_index1 : p.m_index0);
      }
      s.touching = true;
      s.impulse += impulse;
    }
    // The solver can push on a point before the surfaces meet, so a positive distance with an
    // impulse counts as pushed but not as touching.
    if (distance <= 0.0f || impulse > 0.0f) {
      const btVector3 relative = velocityAt(self, point) - velocityAt(other, point);
      // The normal points toward self, so approaching gives a negative dot product. Falling at 5
      // m/s onto a fixed floor gives -5, stored as a closing speed of 5.
      s.closingSpeed = std::max(s.closingSpeed, -relative.dot(normal));
      // Gives an impact without touch a position; a touching point found later overwrites it.
      if (!s.pushed && !s.touching) {
        s.point = bullet::toGlm(point);
        s.normal = bullet::toGlm(normal);
      }
      s.pushed = true;
    }
  }
}

void ContactTracker::update(btCollisionWorld& world, std::uint64_t tick,
                            std::vector<ContactEvent>& out) {
  impacts_.clear();
  std::map<Key, Sample> samples;
  btDispatcher& dispatcher = *world.getDispatcher();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const BodyRecord* a = recordOf(manifold->getBody0());
    const BodyRecord* b = recordOf(manifold->getBody1());
    if (!a || !b || a->trigger || b->trigger) continue;
    // Two monitored bodies yield two samples, one from each side, with opposite normals.
    if (monitored(*a)) sample(*manifold, *a, *b, true, samples);
    if (monitored(*b)) sample(*manifold, *b, *a, false, samples);
  }
  // Triggers: every pair whose bounding boxes overlap gets a fresh narrowphase test. Probing
  // creates and frees manifolds, so the pairs are collected first.
  std::vector<std::pair<const BodyRecord*, const BodyRecord*>> triggerPairs;
  const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto* a =
        recordOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
    const auto* b =
        recordOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
    // Equal flags mean two solids, handled above, or two triggers, which do not report each other.
    if (!a || !b || a->trigger == b->trigger) continue;
    triggerPairs.emplace_back(a->trigger ? b : a, a->trigger ? a : b);
  }
  for (const auto& [self, trigger] : triggerPairs) probeTrigger(world, *self, *trigger, samples);

  // Walk the union of sampled and remembered pairs in key order.
  std::vector<Key> keys;
  keys.reserve(samples.size() + pairs_.size());
  for (const auto& [key, s] : samples) keys.push_back(key);
  // Remembered pairs without a sample must be visited too, or their exits would never be noticed.
  // Pairs found in both lists are reduced to one below.
  for (const auto& [key, state] : pairs_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const Key& key : keys) {
    const auto found = samples.find(key);
    const Sample* s = found == samples.end() ? nullptr : &found->second;
    if (s && !s->trigger && s->pushed) noteImpact(key, *s);
    // A body that only reports impacts gets no events. A key without a sample came from pairs_, so
    // updatePair finds its state there.
    if (!s || s->watched) updatePair(key, s, tick, out);
  }
}

// Moves one pair's memory forward by a tick. At least one of the sample and the remembered state
// must exist, since the trigger flag is read from one of them.
void ContactTracker::updatePair(const Key& key, const Sample* s, std::uint64_t tick,
                                std::vector<ContactEvent>& out) {
  const auto found = pairs_.find(key);
  PairState* state = found == pairs_.end() ? nullptr : &found->second;
  const bool touching = s && s->touching;
  const bool trigger = s ? s->trigger : state->trigger;

  ContactEvent event;
  event.self = key.self;
  event.other = key.other;
  if (touching) {
    event.selfCollider = s->selfCollider;
    event.otherCollider = s->otherCollider;
    event.point = s->point;
    event.normal = s->normal;
  }

  if (trigger) {
    if (touching) {
      event.kind = ContactKind::triggerStay;
      out.push_back(event);
      pairs_[key] = PairState{true, true, tick, 0.0f};
    } else if (state) {
      // The exit is sent once, as the pair is forgotten right after.
      if (state->inTouch) {
        event.kind = ContactKind::triggerExit;
        out.push_back(event);
      }
      pairs_.erase(found);
    }
    return;
  }

  if (touching) {
    if (!state || !state->inTouch) {
      event.kind = ContactKind::collisionEnter;
      // The solver may have braked the body before the touch. If 6 m/s was remembered while near
      // and 2 m/s is left at the touch, 6 is reported.
      event.impactSpeed = std::max(state ? state->approachSpeed : 0.0f, s->closingSpeed);
      event.impulse = s->impulse;
      out.push_back(event);
    }
    pairs_[key] = PairState{false, true, tick, 0.0f};
    return;
  }
  // A short gap keeps the pair in touch, so a jittering contact does not raise collisionEnter
  // again. After a last touch at tick 100, the pair is kept through tick 100 + kGraceTicks.
  if (state && state->inTouch && tick - state->lastTouchTick <= kGraceTicks) return;
  if (!s) {
    if (state) pairs_.erase(found);
    return;
  }
  // Near but not touching: remember how fast it came, for the touch that may follow.
  PairState& next = pairs_[key];
  next.trigger = false;
  next.inTouch = false;
  next.approachSpeed = std::max(next.approachSpeed, s->closingSpeed);
}

// Keeps the fastest hit per body for this tick. The first always fills the empty entry; on equal
// speeds the earlier key stays.
void ContactTracker::noteImpact(const Key& key, const Sample& s) {
  Impact& impact = impacts_[key.self];
  if (impact.other.valid() && s.closingSpeed <= impact.speed) return;
  impact = Impact{key.other, std::max(0.0f, s.closingSpeed), s.impulse, s.point, s.normal};
}

// Matches the body on either side of a pair. Triggers in touch produce an exit, while collision
// pairs go silently because no event marks their end.
void ContactTracker::forget(BodyId id, std::vector<ContactEvent>& exits) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    const Key& key = it->first;
    if (key.self != id && key.other != id) {
      ++it;
      continue;
    }
    if (it->second.trigger && it->second.inTouch) {
      ContactEvent exit;
      exit.kind = ContactKind::triggerExit;
      exit.self = key.self;
      exit.other = key.other;
      exits.push_back(exit);
    }
    it = pairs_.erase(it);
  }
  impacts_.erase(id);
}

// Drops only pairs seen from this body and sends no exits; pairs where it is the other belong to
// another watcher.
void ContactTracker::stopWatching(BodyId id) {
  std::erase_if(pairs_, [id](const auto& entry) { return entry.first.self == id; });
}

// Gives an Impact with an invalid other when nothing was hit in the last update.
Impact ContactTracker::strongestImpact(BodyId id) const {
  const auto it = impacts_.find(id);
  return it == impacts_.end() ? Impact{} : it->second;
}

}  // namespace qv::physics
