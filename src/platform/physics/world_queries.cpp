// Ray and sweep queries, the static collider list and the Bullet escape hatch.

#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/bullet_access.h"
#include "platform/physics/world_impl.h"

namespace qv::physics {
namespace {

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Filters on the object's group only, so a query can opt into seeing triggers, whose own
// mask admits nothing but cars.
bool admits(const QueryFilter& filter, const btBroadphaseProxy* proxy) {
  if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & filter.groups) == 0) {
    return false;
  }
  // Objects without a record are refused, which is what lets makeHit use its record without a null
  // check.
  const BodyRecord* r = recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return r && r->id != filter.ignore;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return admits(filter, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // Bullet reports a hit when it beats the nearest so far, so the last index stored belongs to
    // the final hit. For a compound the child index arrives in m_triangleIndex; a plain shape has
    // no shape info and gives -1.
    shapeIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }
  QueryFilter filter;
  int shapeIndex = -1;
};

// The same bookkeeping as RayCallback for a moving convex shape. needsCollision replaces Bullet's
// group and mask test with admits, so the query's groups decide.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return admits(filter, proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorld) override {
    shapeIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }
  QueryFilter filter;
  int shapeIndex = -1;
};

// Collects every body touching the probe; the caller picks the first by creation order so the
// answer does not depend on Bullet's pair order.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  explicit OverlapCallback(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return admits(filter, proxy); }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                           int firstIndex, const btCollisionObjectWrapper* second, int,
                           int secondIndex) override {
    if (point.getDistance() > 0.0f) return 0.0f;  // near, not touching
    // Bullet may pass the probe as either object, so the side to read is found by comparing with
    // self.
    const bool probeFirst = first->getCollisionObject() == self;
    const btCollisionObjectWrapper* hit = probeFirst ? second : first;
    const BodyRecord* r = recordOf(hit->getCollisionObject());
    if (r == nullptr) return 0.0f;
    const int collider = r->colliderFromIndex(probeFirst ? secondIndex : firstIndex);
    // Ids rise with creation, so the lowest value wins: contacts from bodies 7, 3 and 5 leave 3.
    // The comparison is strict, so further contacts on the same body keep the collider reported
    // first.
    if (!found || r->id.value < found->body.value) found = OverlapHit{r->id, collider};
    return 0.0f;
  }
  QueryFilter filter;
  const btCollisionObject* self = nullptr;
  std::optional<OverlapHit> found;
};

RayHit makeHit(const btCollisionObject* object, int shapeIndex, const btVector3& point,
               const btVector3& normal, float fraction) {
  const BodyRecord* r = recordOf(object);
  RayHit hit;
  hit.body = r->id;
  hit.collider = r->colliderFromIndex(shapeIndex);
  hit.point = bullet::toGlm(point);
  // Normalizing a zero vector would divide by zero, so a near-zero normal is passed on as it is.
  hit.normal = bullet::toGlm(normal.fuzzyZero() ? normal : normal.normalized());
  hit.fraction = fraction;
  return hit;
}

}  // namespace

std::optional<RayHit> World::raycast(const glm::vec3& from, const glm::vec3& to,
                                     const QueryFilter& filter) const {
  if (!finite(from) || !finite(to) || from == to) return std::nullopt;
  RayCallback callback(bullet::toBt(from), bullet::toBt(to), filter);
  impl_->world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
  if (!callback.hasHit()) return std::nullopt;
  return makeHit(callback.m_collisionObject, callback.shapeIndex, callback.m_hitPointWorld,
                 callback.m_hitNormalWorld, callback.m_closestHitFraction);
}

std::optional<RayHit> World::sphereSweep(const glm::vec3& from, const glm::vec3& to, float radius,
                                         const QueryFilter& filter) const {
  if (!finite(from) || !finite(to) || from == to || !std::isfinite(radius) || radius <= 0.0f) {
    return std::nullopt;
  }
  // Lives on the stack: Bullet uses it during the call alone and keeps no pointer.
  btSphereShape sphere(radius);
  SweepCallback callback(bullet::toBt(from), bullet::toBt(to), filter);
  btTransform start = btTransform::getIdentity();
  btTransform end = btTransform::getIdentity();
  start.setOrigin(callback.m_convexFromWorld);
  end.setOrigin(callback.m_convexToWorld);
  impl_->world.convexSweepTest(&sphere, start, end, callback);
  if (!callback.hasHit()) return std::nullopt;
  return makeHit(callback.m_hitCollisionObject, callback.shapeIndex, callback.m_hitPointWorld,
                 callback.m_hitNormalWorld, callback.m_closestHitFraction);
}

std::optional<OverlapHit> World::sphereOverlap(const glm::vec3& centre, float radius,
                                               const QueryFilter& filter) const {
  if (!finite(centre) || !std::isfinite(radius) || radius <= 0.0f) return std::nullopt;
  btSphereShape sphere(radius);
  // Not added to the world, so the bodies do not feel it; contactTest accepts such an object and
  // takes its shape and transform.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  btTransform at = btTransform::getIdentity();
  at.setOrigin(bullet::toBt(centre));
  probe.setWorldTransform(at);
  OverlapCallback callback(filter);
  callback.self = &probe;
  impl_->world.contactTest(&probe, callback);
  return callback.found;
}

std::vector<StaticCollider> World::staticColliders() const {
  std::vector<StaticCollider> out;
  for (const auto& [id, r] : impl_->bodies) {
    if (r->type != BodyType::fixed || r->trigger) continue;
    const Pose bodyPose = r->poseOf(r->body->getWorldTransform());
    for (std::size_t i = 0; i < r->colliders.size(); ++i) {
      const ColliderDesc& c = r->colliders[i];
      StaticCollider s;
      s.body = id;
      s.collider = static_cast<int>(i);
      s.shape = c.shape;
      // c.local is relative to the body, so the body pose has to come first in the product.
      s.pose = bodyPose * c.local;
      s.size = c.size;
      s.radius = c.radius;
      s.height = c.height;
      s.tag = r->colliderTag(s.collider);
      s.userId = r->colliderUserId(s.collider);
      btVector3 lo;
      btVector3 hi;
      // children has one shape per collider in the same order, also when there is no compound.
      // Each child is asked at its own world pose, giving the bounds of one collider and not of
      // the whole body.
      r->shape.children[i]->getAabb(bullet::toBt(s.pose), lo, hi);
      s.aabbMin = bullet::toGlm(lo);
      s.aabbMax = bullet::toGlm(hi);
      out.push_back(std::move(s));
    }
  }
  return out;
}

std::vector<BodyDesc> World::sceneryBodies() const {
  std::vector<BodyDesc> out;
  for (const auto& [id, r] : impl_->bodies) {
    if (r->type != BodyType::fixed || r->trigger) continue;
    BodyDesc desc;
    // Read from Bullet, so a body teleported since it was added is copied where it stands now. Ids
    // are not carried over; addBody hands out new ones in the same order.
    desc.pose = r->poseOf(r->body->getWorldTransform());
    desc.colliders = r->colliders;
    desc.tag = r->tag;
    desc.userId = r->userId;
    desc.reportImpacts = r->reportImpacts;
    out.push_back(std::move(desc));
  }
  return out;
}

namespace bullet {

btDiscreteDynamicsWorld& dynamicsWorld(World& world) {
  return world.impl_->world;
}

// The pointer is good until removeBody; an unknown id gives null without a warning.
btRigidBody* rigidBody(World& world, BodyId id) {
  BodyRecord* r = world.impl_->find(id);
  return r ? r->body.get() : nullptr;
}

BodyId bodyOf(const World& world, const btRigidBody* body) {
  const BodyRecord* r = recordOf(body);
  // Looking the id up again rejects a body of another World, whose record is not the one found
  // here.
  if (!r || world.impl_->find(r->id) != r) return {};
  return r->id;
}

}  // namespace bullet
}  // namespace qv::physics
