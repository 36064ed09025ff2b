/*
 * Reconciles the scene's colliders with the bodies of a physics World and carries poses and
 * contact events back. Component calls only record changes in colliders_, stale_ and dirty_;
 * sync() then compares the groups wanted now with entries_, removes and creates the difference,
 * and passes node moves on. tick() runs sync, client hooks, step, write-back and dispatch in that
 * order, so contact handlers see nodes at their new poses. A removed body leaves a record in
 * retired_, so that exits reported by the next step can still name its node and tag.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/physics/body_assembly.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace qv::physics {

// One body as the scene wants it now, compared with an Entry in matches(). It holds raw pointers
// because it lives only for the length of one rebuild().
struct PhysicsSystem::Group {
  scene::Node* owner = nullptr;
  Rigidbody* rigidbody = nullptr;
  bool trigger = false;
  std::vector<Collider*> colliders;
};

namespace {

// Exact comparison without tolerance: the smallest difference counts as a move, and so do q and
// -q, though they are the same rotation.
bool samePose(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

// The first enabled one in component order; a disabled Rigidbody counts as absent, so the search
// in desiredGroups() goes on to the parent.
Rigidbody* activeRigidbody(const scene::Node& node) {
  for (Rigidbody* rb : node.getComponents<Rigidbody>()) {
    if (rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

}  // namespace

PhysicsSystem::PhysicsSystem(scene::World& world)
    : scene_(world), physics_(std::make_unique<World>()) {
  scene_.setService<PhysicsSystem>(this);
  tickHook_ = scene_.addFixedTickHook([this] { tick(); });
  loadHook_ = scene_.scenes().addSceneLoadedHook([this](const std::string&) { resetWorld(); });
  // Colliders of nodes already in the world (the system came after them).
  for (Collider* c : scene_.findComponents<Collider>()) {
    if (c->isActiveAndEnabled()) addCollider(*c);
  }
}

PhysicsSystem::~PhysicsSystem() {
  scene_.removeHook(tickHook_);
  scene_.scenes().removeSceneLoadedHook(loadHook_);
  // Another system may have registered itself since; its registration must stay.
  if (scene_.service<PhysicsSystem>() == this) scene_.setService<PhysicsSystem>(nullptr);
  // Clients detach while physics_ still exists, since members are destroyed only after this body
  // ends.
  for (PhysicsClient* client : clientSnapshot()) client->detachPhysics();
  clients_.clear();
}

float PhysicsSystem::alpha() const {
  return scene_.time().fixedAlpha();
}

void PhysicsSystem::addCollider(Collider& collider) {
  colliders_.emplace_back(&collider);
  dirty_ = true;
}

void PhysicsSystem::removeCollider(const Collider& collider) {
  std::erase_if(colliders_, [&](const scene::Ref<Collider>& r) {
    // Compares addresses without touching the object, and sweeps out dead references on the way.
    return r.rawPointer() == &collider || !r.alive();
  });
  // A collider removed and added again before the next sync could otherwise match its old entry
  // and keep the old body.
  stale_.insert(collider.id());
  dirty_ = true;
}

void PhysicsSystem::invalidate(const scene::Component& component) {
  stale_.insert(component.id());
  dirty_ = true;
}

void PhysicsSystem::addClient(PhysicsClient& client, scene::Node& node) {
  if (hasClient(&client)) return;
  // Listed before attachPhysics() runs, so a nested addClient() for the same client returns early.
  clients_.push_back({&client, scene::Ref<scene::Node>(node)});
  client.attachPhysics(*physics_);
  dirty_ = true;  // colliders below the client's node may now be its own
}

void PhysicsSystem::removeClient(const PhysicsClient& client) {
  const auto it = std::find_if(clients_.begin(), clients_.end(),
                               [&](const ClientEntry& c) { return c.client == &client; });
  if (it == clients_.end()) return;
  PhysicsClient* leaving = it->client;
  // Erased before detachPhysics(), so a client that calls removeClient() from there finds nothing
  // left to do. The pointer is copied first because erasing invalidates the iterator.
  clients_.erase(it);
  leaving->detachPhysics();
  dirty_ = true;
}

void PhysicsSystem::addExternalBody(BodyId body, scene::Node& node, bool watch) {
  if (!physics_->contains(body)) {
    log::warningf("physics: {} names body {}, which is not in the world", node.describe(),
                  body.value);
    return;
  }
  // The tag is stored as well, for contacts reported after the node is gone.
  externals_[body] = {scene::Ref<scene::Node>(node), node.tag()};
  physics_->watch(body, watch);
  dirty_ = true;
}

void PhysicsSystem::removeExternalBody(BodyId body) {
  const auto it = externals_.find(body);
  if (it == externals_.end()) return;
  const scene::Node* node = it->second.node.getIfAlive();
  // Only the bookkeeping ends here; the body itself is not taken out of the World. The node's
  // current tag is preferred to the one stored when the body was added.
  retired_[body] = {{it->second.node}, {node ? node->tag() : it->second.tag}};
  externals_.erase(it);
  dirty_ = true;
}

bool PhysicsSystem::hasClient(const PhysicsClient* client) const {
  return std::any_of(clients_.begin(), clients_.end(),
                     [&](const ClientEntry& c) { return c.client == client; });
}

// A copy, so that callbacks may add or remove clients without invalidating the caller's loop.
// Loops that must not call a client removed midway check hasClient() again.
std::vector<PhysicsClient*> PhysicsSystem::clientSnapshot() const {
  std::vector<PhysicsClient*> out;
  out.reserve(clients_.size());
  for (const ClientEntry& c : clients_) out.push_back(c.client);
  return out;
}

bool PhysicsSystem::ownedExternally(const scene::Node& node) const {
  for (const auto& [id, ext] : externals_) {
    if (ext.node.getIfAlive() == &node) return true;
  }
  return false;
}

void PhysicsSystem::sync() {
  if (dirty_) rebuild();
  // Runs after rebuild() so that moves go only to bodies that are still wanted.
  followNodes();
}

std::vector<PhysicsSystem::Group> PhysicsSystem::desiredGroups() {
  std::vector<Group> groups;
  for (const auto& ref : colliders_) {
    Collider* collider = ref.getIfAlive();
    if (!collider || collider->destroying() || !collider->isActiveAndEnabled()) continue;
    scene::Node* owner = nullptr;
    Rigidbody* rigidbody = nullptr;
    bool external = false;
    // Walks up from the collider's node. On each node external ownership is tested before a
    // Rigidbody, so it wins on the same node, while a Rigidbody found further down ends the walk
    // before an external ancestor is reached.
    for (scene::Node* n = &collider->node(); n && !owner; n = n->parent()) {
      if (ownedExternally(*n)) {
        external = true;
        break;
      }
      if ((rigidbody = activeRigidbody(*n))) owner = n;
    }
    if (external) {
      // insert() reports true only for an id not yet in the set, so repeated rebuilds warn once
      // per collider.
      if (warnedExternal_.insert(collider->id()).second) {
        log::warningf("physics: {} is ignored: its node's body is made by another component",
                      collider->describe());
      }
      continue;
    }
    if (!owner) owner = &collider->node();
    // A node with two solid colliders and one trigger ends up as two groups, one of two colliders
    // and one of one.
    const auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return g.owner == owner && g.trigger == collider->isTrigger;
    });
    if (it != groups.end()) {
      it->colliders.push_back(collider);
    } else {
      groups.push_back({owner, rigidbody, collider->isTrigger, {collider}});
    }
  }
  return groups;
}

bool PhysicsSystem::matches(const Entry& entry, const Group& group) const {
  if (entry.owner.getIfAlive() != group.owner || entry.trigger != group.trigger) return false;
  if (entry.rigidbody.getIfAlive() != group.rigidbody) return false;
  if (group.rigidbody && stale_.contains(group.rigidbody->id())) return false;
  if (entry.colliders.size() != group.colliders.size()) return false;
  // Order counts as well as membership, because the index is the collider number that contacts
  // report. With {A, B} in the entry and {B, A} wanted, i = 0 already fails and the body is
  // rebuilt.
  for (std::size_t i = 0; i < group.colliders.size(); ++i) {
    if (entry.colliders[i].getIfAlive() != group.colliders[i]) return false;
    if (stale_.contains(group.colliders[i]->id())) return false;
  }
  return true;
}

void PhysicsSystem::rebuild() {
  const std::vector<Group> groups = desiredGroups();
  std::vector<bool> kept(groups.size(), false);
  // Ids are collected first because remove() erases from entries_, which this loop is walking.
  std::vector<BodyId> doomed;
  for (const auto& kv : entries_) {
    const Entry& entry = kv.second;
    const auto it = std::find_if(groups.begin(), groups.end(),
                                 [&](const Group& g) { return matches(entry, g); });
    if (it == groups.end()) {
      doomed.push_back(kv.first);
    } else {
      // An entry matching the third group sets kept[2]; the groups left false are the ones that
      // need a new body.
      kept[static_cast<std::size_t>(it - groups.begin())] = true;
    }
  }
  for (BodyId id : doomed) remove(id);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!kept[i]) create(groups[i]);
  }
  // Cleared only now, since matches() reads it for each entry above.
  stale_.clear();
  dirty_ = false;
}

void PhysicsSystem::create(const Group& group) {
  const std::vector<const Collider*> parts(group.colliders.begin(), group.colliders.end());
  const BodyDesc desc = assembleBody(*group.owner, group.rigidbody, group.trigger, parts);
  if (const std::string problem = validateBodyDesc(desc); !problem.empty()) {
    log::errorf("physics: the colliders of {} make no body: {}", group.owner->describe(), problem);
    // No entry is made, so each later rebuild tries the group again and logs again while it stays
    // invalid.
    return;
  }
  const BodyId id = physics_->addBody(desc);
  if (!id.valid()) return;
  Entry entry;
  entry.owner = scene::Ref<scene::Node>(group.owner);
  entry.rigidbody = scene::Ref<Rigidbody>(group.rigidbody);
  entry.type = desc.type;
  entry.trigger = group.trigger;
  // followNodes() runs right after rebuild() and leaves the body alone if its node still stands at
  // this pose.
  entry.lastPose = desc.pose;
  for (Collider* c : group.colliders) {
    entry.colliders.emplace_back(c);
    // Parallel to colliders, and in the order given to assembleBody(). The node is held separately
    // so that contacts can name it even when the collider component is gone.
    entry.colliderNodes.emplace_back(&c->node());
  }
  if (group.rigidbody && group.rigidbody->watchContacts && !group.trigger) physics_->watch(id);
  (group.trigger ? triggerOf_ : solidOf_)[group.owner] = id;
  entries_.emplace(id, std::move(entry));
}

// Saves what describeOther() will need, then drops the body. Tags must be read before
// removeBody(), while the World still knows the id.
void PhysicsSystem::remove(BodyId id) {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& entry = it->second;
  Retired retired;
  for (std::size_t i = 0; i < entry.colliderNodes.size(); ++i) {
    retired.nodes.push_back(entry.colliderNodes[i]);
    retired.tags.push_back(physics_->colliderTag(id, static_cast<int>(i)));
  }
  retired_[id] = std::move(retired);
  for (auto* map : {&solidOf_, &triggerOf_}) {
    // Erased by body id and not by owner, because the owner node may already be destroyed.
    std::erase_if(*map, [&](const auto& kv) { return kv.second == id; });
  }
  physics_->removeBody(id);
  entries_.erase(it);
}

void PhysicsSystem::followNodes() {
  for (auto& [id, entry] : entries_) {
    const scene::Node* owner = entry.owner.getIfAlive();
    if (!owner) {
      // rebuild() has already run in this sync, so the body of a vanished node goes at the next
      // one.
      dirty_ = true;
      continue;
    }
    const Pose now = worldPoseOf(*owner);
    if (samePose(now, entry.lastPose)) continue;
    entry.lastPose = now;
    if (entry.type == BodyType::kinematic) {
      physics_->moveKinematic(id, now);
    } else {
      physics_->setPose(id, now);
    }
  }
}

void PhysicsSystem::teleport(scene::Node& node) {
  // Takes in pending changes first, so the lookups below find current bodies. A kinematic body
  // that sync() merely drove towards the node is then set there directly.
  sync();
  for (const BodyId id : {lookup(node, false), lookup(node, true)}) {
    if (!id.valid()) continue;
    Entry& entry = entries_.at(id);
    entry.lastPose = worldPoseOf(node);
    physics_->setPose(id, entry.lastPose);
  }
  for (const ClientEntry& c : clients_) {
    // A client's node has no entry here, so the client takes the move in through its own hook.
    if (c.node.getIfAlive() == &node) c.client->beforePhysicsTick();
  }
}

void PhysicsSystem::writeBack() {
  for (auto& [id, entry] : entries_) {
    if (entry.type != BodyType::dynamic) continue;
    scene::Node* owner = entry.owner.getIfAlive();
    if (!owner) continue;
    const Pose p = physics_->pose(id);
    owner->setPosition(p.position);
    owner->setRotation(p.rotation);
    // Read back from the node, not copied from p: any rounding in the node's transform would look
    // like a move to samePose(), and followNodes() would reset the body on the next sync.
    entry.lastPose = worldPoseOf(*owner);
  }
}

void PhysicsSystem::tick() {
  sync();
  for (PhysicsClient* client : clientSnapshot()) {
    if (hasClient(client)) client->beforePhysicsTick();
  }
  // Exits of bodies removed until now come with this step's events; later removals wait for
  // the next one.
  std::vector<BodyId> leaving;
  for (const auto& [id, r] : retired_) leaving.push_back(id);
  physics_->step();
  writeBack();
  for (PhysicsClient* client : clientSnapshot()) {
    if (hasClient(client)) client->afterPhysicsTick();
  }
  // Copied, because a handler may lead to resetWorld(), which destroys the World that holds the
  // events.
  const std::vector<ContactEvent> events = physics_->events();
  dispatch(events);
  // Only after dispatch(), which still reads these records. Bodies removed by a handler are not in
  // leaving and stay for the next tick.
  for (BodyId id : leaving) retired_.erase(id);
}

// Retired bodies are not searched, so an event whose own body has been removed is dropped.
scene::Node* PhysicsSystem::watchedNode(BodyId id) const {
  if (const auto it = externals_.find(id); it != externals_.end()) {
    return it->second.node.getIfAlive();
  }
  if (const auto it = entries_.find(id); it != entries_.end()) return it->second.owner.getIfAlive();
  return nullptr;
}

// Returns false only for an id found in none of the three maps. True with a null node means the
// node is gone or the index is out of range, and the tag then comes from a stored copy.
bool PhysicsSystem::describeOther(BodyId id, int collider, scene::Node*& node,
                                  std::string& tag) const {
  const auto index = static_cast<std::size_t>(std::max(collider, 0));
  if (const auto it = entries_.find(id); it != entries_.end()) {
    const auto& nodes = it->second.colliderNodes;
    node = index < nodes.size() ? nodes[index].getIfAlive() : nullptr;
    tag = node ? node->tag() : physics_->colliderTag(id, collider);
    return true;
  }
  if (const auto it = externals_.find(id); it != externals_.end()) {
    node = it->second.node.getIfAlive();
    tag = node ? node->tag() : it->second.tag;
    return true;
  }
  if (const auto it = retired_.find(id); it != retired_.end()) {
    const Retired& r = it->second;
    node = index < r.nodes.size() ? r.nodes[index].getIfAlive() : nullptr;
    tag = node ? node->tag() : (index < r.tags.size() ? r.tags[index] : std::string());
    return true;
  }
  return false;
}

void PhysicsSystem::dispatch(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    // Looked up afresh for each event, since an earlier handler may have destroyed the node.
    scene::Node* self = watchedNode(e.self);
    if (!self) continue;
    scene::Contact contact;
    if (!describeOther(e.other, e.otherCollider, contact.other, contact.otherTag)) continue;
    contact.point = e.point;
    contact.normal = e.normal;
    contact.impactSpeed = e.impactSpeed;
    switch (e.kind) {
      case ContactKind::triggerStay:
        scene_.sendTriggerStay(*self, contact);
        break;
      case ContactKind::triggerExit:
        scene_.sendTriggerExit(*self, contact);
        break;
      case ContactKind::collisionEnter:
        scene_.sendCollisionEnter(*self, contact);
        break;
    }
  }
}

void PhysicsSystem::resetWorld() {
  // Clients let go of their ids before the old World is destroyed by the assignment below.
  for (PhysicsClient* client : clientSnapshot()) client->detachPhysics();
  entries_.clear();
  solidOf_.clear();
  triggerOf_.clear();
  externals_.clear();
  retired_.clear();
  stale_.clear();
  physics_ = std::make_unique<World>();
  ++generation_;
  // colliders_ survives the reset while entries_ is empty, so the next sync creates each wanted
  // body anew.
  dirty_ = true;
  // A second snapshot, because detachPhysics() may have changed the list.
  for (PhysicsClient* client : clientSnapshot()) {
    if (hasClient(client)) client->attachPhysics(*physics_);
  }
}

BodyId PhysicsSystem::lookup(const scene::Node& node, bool trigger) const {
  const auto& map = trigger ? triggerOf_ : solidOf_;
  const auto it = map.find(&node);
  if (it == map.end()) return {};
  const auto entry = entries_.find(it->second);
  // The maps are keyed by raw address, which a new node can reuse after the old one is destroyed.
  // The entry's reference must therefore still be alive and point to this very node.
  return entry != entries_.end() && entry->second.owner.getIfAlive() == &node ? it->second
                                                                              : BodyId{};
}

BodyId PhysicsSystem::bodyOf(const scene::Node& node) {
  sync();
  return lookup(node, false);
}

BodyId PhysicsSystem::triggerOf(const scene::Node& node) {
  sync();
  return lookup(node, true);
}

std::optional<Pose> PhysicsSystem::interpolatedPose(const scene::Node& node) const {
  for (const ClientEntry& c : clients_) {
    // The client's answer is final, even when it is nullopt; the node's own bodies are not tried
    // after it.
    if (c.node.getIfAlive() == &node) return c.client->interpolatedPose(alpha());
  }
  const BodyId id = lookup(node, false);
  if (!id.valid() || entries_.at(id).type == BodyType::fixed) return std::nullopt;
  return physics_->interpolatedPose(id, alpha());
}

scene::Node* PhysicsSystem::nodeOf(BodyId body, int collider) const {
  // Stays null for an unknown body; a retired one still resolves until its record is erased at the
  // end of a tick.
  scene::Node* node = nullptr;
  std::string tag;
  return describeOther(body, collider, node, tag) ? node : nullptr;
}

}  // namespace qv::physics
