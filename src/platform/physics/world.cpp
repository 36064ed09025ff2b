/*
 * Keeps a set of rigid bodies in a Bullet world and advances them one fixed tick at a time.
 * addBody builds a record holding the shapes and the Bullet body; the map owns it, while Bullet
 * and the moving list hold plain pointers, so removal has to clear those before the record dies.
 * step runs the hooks, simulates, stores two poses per moving body for interpolation and gathers
 * contact events. Methods that change a body go through require, which warns about an unknown id,
 * while getters use find and fall back to a neutral value.
 */
#include "platform/physics/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <tuple>

#include "platform/log/log.h"
#include "platform/physics/collision_groups.h"
#include "platform/physics/world_impl.h"

namespace qv::physics {
namespace {

const std::string kNoTag;

struct GroupMask {
  int group;
  int mask;
};

// Order matters: a trigger flagged as a vehicle is still a trigger. Bullet pairs two objects when
// each one's group is in the other's mask, so a trigger meets vehicles, whose mask names kTrigger
// in return.
GroupMask groupsFor(const BodyDesc& d) {
  using namespace groups;
  if (d.trigger) return {int(kTrigger), int(kVehicle)};
  if (d.vehicle) return {int(kVehicle), int(kSolid | kTrigger | kQuery)};
  if (d.type == BodyType::fixed) return {int(kStatic), int(kDynamic | kVehicle | kQuery)};
  return {int(kDynamic), int(kSolid | kQuery)};
}

std::unique_ptr<btRigidBody> makeBody(const BodyDesc& desc, BodyRecord& record) {
  const bool dynamic = desc.type == BodyType::dynamic;
  // Mass 0 makes Bullet treat the body as immovable, which fixed and kinematic bodies both need.
  const btScalar mass = dynamic ? desc.mass : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (dynamic) record.shape.root()->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, record.shape.root(), inertia);
  info.m_startWorldTransform = record.transformOf(desc.pose);
  // The first collider speaks for the body; when the others differ, the material callback flag
  // below makes each contact use its own collider's values.
  info.m_friction = desc.colliders.front().friction;
  info.m_restitution = desc.colliders.front().restitution;
  info.m_linearDamping = desc.linearDamping;
  info.m_angularDamping = desc.angularDamping;
  auto body = std::make_unique<btRigidBody>(info);
  int flags = body->getCollisionFlags();
  if (desc.type == BodyType::kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (hasMixedMaterials(desc.colliders)) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  body->setCollisionFlags(flags);
  // Bullet skips working out the velocity of a sleeping kinematic body, so it would no longer
  // push.
  if (desc.type == BodyType::kinematic || desc.neverSleep) {
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  body->setUserPointer(&record);
  return body;
}

}  // namespace

World::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  // Static bodies only change AABB when teleported (setPose updates it then).
  world.setForceUpdateAllAabbs(false);
  installMaterialCallback();
}

World::Impl::~Impl() {
  // Members are destroyed in reverse order, so the bodies go before the Bullet world, whose
  // destructor would otherwise touch freed bodies.
  for (auto& [id, record] : bodies) world.removeRigidBody(record->body.get());
}

BodyRecord* World::Impl::require(BodyId id, const char* operation) const {
  BodyRecord* record = find(id);
  if (!record) log::warningf("physics: {} on unknown body {}", operation, id.value);
  return record;
}

void World::Impl::runHooks() {
  // Hooks may add or remove hooks: new ones wait for the next tick, removed ones are skipped.
  const std::size_t count = hooks.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (hooks[i].second) hooks[i].second();
  }
  std::erase_if(hooks, [](const auto& hook) { return !hook.second; });
}

World::World() : impl_(std::make_unique<Impl>()) {
  static std::atomic<std::uint32_t> worldsMade{0};
  // The first World gets 1. Ids carry this number, so equal body numbers from two Worlds still
  // differ.
  impl_->generation = ++worldsMade;
}
World::~World() = default;

BodyId World::addBody(const BodyDesc& desc) {
  if (std::string error = validateBodyDesc(desc); !error.empty()) {
    log::errorf("physics: cannot add body '{}': {}", desc.tag, error);
    return {};
  }
  auto record = std::make_unique<BodyRecord>();
  record->id = BodyId{impl_->generation, impl_->nextBodyId++};
  record->type = desc.type;
  record->trigger = desc.trigger;
  record->vehicle = desc.vehicle;
  record->reportImpacts = desc.reportImpacts;
  record->tag = desc.tag;
  record->userId = desc.userId;
  record->centerOfMass = desc.type == BodyType::dynamic ? desc.centerOfMass : glm::vec3(0.0f);
  record->colliders = desc.colliders;
  record->shape = buildShape(desc.colliders, record->centerOfMass);
  // Needs the shape built just above and a record whose address stays put, which the unique_ptr
  // ensures even when it moves into the map.
  record->body = makeBody(desc, *record);
  // Both poses start at the spawn point, so rendering before the first tick does not slide in from
  // elsewhere.
  record->previous = record->tickEnd = record->body->getWorldTransform();

  const GroupMask gm = groupsFor(desc);
  impl_->world.addRigidBody(record->body.get(), gm.group, gm.mask);
  const BodyId id = record->id;
  if (record->moves()) impl_->moving.push_back(record.get());
  impl_->bodies.emplace(id, std::move(record));
  return id;
}

void World::removeBody(BodyId id) {
  BodyRecord* record = impl_->require(id, "removeBody");
  if (!record) return;
  // Exits for contacts the body still had are queued and come out in the next step. The record has
  // to outlive the two lines that follow, since they still use its address.
  impl_->tracker.forget(id, impl_->pendingEvents);
  impl_->world.removeRigidBody(record->body.get());
  std::erase(impl_->moving, record);
  impl_->bodies.erase(id);
}

bool World::contains(BodyId id) const {
  return impl_->find(id) != nullptr;
}
std::size_t World::bodyCount() const {
  return impl_->bodies.size();
}

BodyType World::type(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r ? r->type : BodyType::fixed;
}

bool World::isTrigger(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r && r->trigger;
}

const std::string& World::tag(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r ? r->tag : kNoTag;
}

std::uint64_t World::userId(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r ? r->userId : 0;
}

int World::colliderCount(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r ? static_cast<int>(r->colliders.size()) : 0;
}

const std::string& World::colliderTag(BodyId id, int collider) const {
  const BodyRecord* r = impl_->find(id);
  if (!r || collider < 0 || collider >= static_cast<int>(r->colliders.size())) return kNoTag;
  return r->colliderTag(collider);
}

std::uint64_t World::colliderUserId(BodyId id, int collider) const {
  const BodyRecord* r = impl_->find(id);
  if (!r || collider < 0 || collider >= static_cast<int>(r->colliders.size())) return 0;
  return r->colliderUserId(collider);
}

void World::setPose(BodyId id, const Pose& pose) {
  BodyRecord* r = impl_->require(id, "setPose");
  if (!r) return;
  if (!isValid(pose)) {
    log::warningf("physics: setPose on body {} ignored: pose is not finite", id.value);
    return;
  }
  btRigidBody& body = *r->body;
  const btTransform t = r->transformOf(pose);
  // For a kinematic body Bullet derives velocity from the gap between the interpolation and world
  // transforms. Setting both closes it, so a teleport does not shove its neighbours.
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  body.activate(true);
  r->previous = r->tickEnd = t;
  impl_->world.updateSingleAabb(&body);
}

void World::moveKinematic(BodyId id, const Pose& pose) {
  BodyRecord* r = impl_->require(id, "moveKinematic");
  if (!r) return;
  if (r->type != BodyType::kinematic || !isValid(pose)) {
    log::warningf("physics: moveKinematic on body {} ignored: not kinematic or bad pose", id.value);
    return;
  }
  // The interpolation transform stays behind, and Bullet turns the gap into velocity during the
  // tick: 0.1 m over 0.02 s pushes at 5 m/s.
  r->body->setWorldTransform(r->transformOf(pose));
}

Pose World::pose(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r ? r->poseOf(r->body->getWorldTransform()) : Pose{};
}

Pose World::interpolatedPose(BodyId id, float alpha) const {
  const BodyRecord* r = impl_->find(id);
  if (!r) return {};
  if (!r->moves()) return r->poseOf(r->body->getWorldTransform());
  // NaN would pass through clamp, so a non-finite alpha shows the latest tick; 1.7 becomes 1.
  const float t = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
  return Pose::interpolate(r->poseOf(r->previous), r->poseOf(r->tickEnd), t);
}

glm::vec3 World::linearVelocity(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r ? bullet::toGlm(r->body->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 World::angularVelocity(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r ? bullet::toGlm(r->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void World::setVelocity(BodyId id, const glm::vec3& linear, const glm::vec3& angular) {
  BodyRecord* r = impl_->require(id, "setVelocity");
  if (!r || r->type != BodyType::dynamic) return;
  r->body->setLinearVelocity(bullet::toBt(linear));
  r->body->setAngularVelocity(bullet::toBt(angular));
  r->body->activate(true);
}

void World::applyForce(BodyId id, const glm::vec3& force) {
  BodyRecord* r = impl_->require(id, "applyForce");
  if (!r || r->type != BodyType::dynamic) return;
  r->body->applyCentralForce(bullet::toBt(force));
  r->body->activate(true);
}

void World::applyForceAt(BodyId id, const glm::vec3& force, const glm::vec3& worldPoint) {
  BodyRecord* r = impl_->require(id, "applyForceAt");
  if (!r || r->type != BodyType::dynamic) return;
  // Bullet wants the point relative to the body origin, which is the centre of mass here. With the
  // centre at x 10 and the point at x 12 the arm is 2, so an upward force of 100 gives a torque of
  // 200 about z.
  const btVector3 arm = bullet::toBt(worldPoint) - r->body->getWorldTransform().getOrigin();
  r->body->applyForce(bullet::toBt(force), arm);
  r->body->activate(true);
}

void World::applyImpulseAt(BodyId id, const glm::vec3& impulse, const glm::vec3& worldPoint) {
  BodyRecord* r = impl_->require(id, "applyImpulseAt");
  if (!r || r->type != BodyType::dynamic) return;
  const btVector3 arm = bullet::toBt(worldPoint) - r->body->getWorldTransform().getOrigin();
  r->body->applyImpulse(bullet::toBt(impulse), arm);
  r->body->activate(true);
}

void World::setGravity(const glm::vec3& gravity) {
  impl_->world.setGravity(bullet::toBt(gravity));
  for (BodyRecord* r : impl_->moving) r->body->activate(true);
}

glm::vec3 World::gravity() const {
  return bullet::toGlm(impl_->world.getGravity());
}

World::HookId World::addPreTickHook(std::function<void()> hook) {
  const HookId id = impl_->nextHookId++;
  impl_->hooks.emplace_back(id, std::move(hook));
  return id;
}

void World::removePreTickHook(HookId id) {
  for (auto& [hookId, hook] : impl_->hooks) {
    // Emptied, not erased, since runHooks may be in the middle of this list.
    if (hookId == id) hook = nullptr;
  }
  if (!impl_->stepping) std::erase_if(impl_->hooks, [](const auto& h) { return !h.second; });
}

void World::step() {
  Impl& m = *impl_;
  if (m.stepping) {
    log::error("physics: step() called from inside a pre-tick hook; ignored");
    return;
  }
  m.stepping = true;
  // Cleared before the hooks, which therefore see no events from the last tick.
  m.events.clear();
  m.runHooks();
  // Taken after the hooks, so exits from bodies they removed are delivered in this tick too.
  m.events.swap(m.pendingEvents);
  m.pendingEvents.clear();
  for (BodyRecord* r : m.moving) {
    // Taken before contacts change it; impulses from the hooks are in, their forces are not yet.
    r->preLinear = r->body->getLinearVelocity();
    r->preAngular = r->body->getAngularVelocity();
  }
  // Zero substeps makes Bullet advance by exactly this time in one step, without its own
  // accumulator.
  m.world.stepSimulation(kTickSeconds, 0, kTickSeconds);
  for (BodyRecord* r : m.moving) {
    r->previous = r->tickEnd;
    r->tickEnd = r->body->getWorldTransform();
  }
  m.tracker.update(m.world, m.tick, m.events);
  // Stable, so events of one pair keep their order: a queued exit stays ahead of what the tracker
  // added.
  std::stable_sort(m.events.begin(), m.events.end(), [](const auto& a, const auto& b) {
    return std::tie(a.self, a.other) < std::tie(b.self, b.other);
  });
  ++m.tick;
  m.stepping = false;
}

std::uint64_t World::tickCount() const {
  return impl_->tick;
}

void World::watch(BodyId id, bool watched) {
  BodyRecord* r = impl_->require(id, "watch");
  if (!r) return;
  if (r->watched && !watched) impl_->tracker.stopWatching(id);
  r->watched = watched;
}

bool World::isWatched(BodyId id) const {
  const BodyRecord* r = impl_->find(id);
  return r && r->watched;
}

const std::vector<ContactEvent>& World::events() const {
  return impl_->events;
}

Impact World::strongestImpact(BodyId id) const {
  return impl_->tracker.strongestImpact(id);
}

}  // namespace qv::physics
