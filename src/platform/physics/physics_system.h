#pragma once
// PhysicsSystem: the scene's side of the physics. A world service the app owns (it registers
// itself on construction and unregisters when destroyed); create it before scenes load and
// destroy it before the scene World.
//
// Bodies. Every enabled Collider on a shown node joins a body: that of the nearest node at
// or above it with an enabled Rigidbody (a compound of all such colliders), or, with none, a
// static body of its own node. A node's trigger colliders form a body apart from its solid
// ones. Changes (colliders or rigidbodies enabled, disabled, destroyed, refreshed, nodes shown
// or hidden) are taken in at the next sync(), which runs before every tick and before every
// query here, so a scene that enables fifty colliders builds each body once.
//
// Poses. After each tick the pose of every dynamic body is written to its node, so node
// transforms hold the pose at the end of the latest tick. Rendering between ticks should use
// interpolatedPose(node), which also answers for cars. A node moved by code (a level placing
// the car at its start) is noticed at the next sync: a static or dynamic body is teleported
// there (a dynamic one stops), a kinematic one is driven there by the end of the tick;
// teleport(node) does the same at once.
//
// Contacts. After each tick (never inside Bullet's step) the events of watched bodies go to
// every enabled component of the body's node: World::sendTriggerStay / sendTriggerExit /
// sendCollisionEnter with the other collider's node and tag. Triggers report to cars only.
//
// Scenes. Each scene load starts a fresh physics World, so a level restarted behaves exactly
// as the first time; bodies of nodes that survive the load are rebuilt in it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_client.h"
#include "platform/physics/pose.h"
#include "platform/physics/world.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Component;
class Node;
class World;
}  // namespace qv::scene

namespace qv::physics {

class Collider;
class Rigidbody;

class PhysicsSystem {
 public:
  explicit PhysicsSystem(scene::World& world);
  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  [[nodiscard]] World& physicsWorld() { return *physics_; }
  [[nodiscard]] const World& physicsWorld() const { return *physics_; }

  // Takes in component changes and node moves now.
  void sync();
  // One fixed tick (the world's fixed-tick hook calls it).
  void tick();
  // Moves the node's bodies to where the node stands now, at once.
  void teleport(scene::Node& node);
  // Drops every body and starts a fresh physics World (each scene load does this).
  void resetWorld();

  // The solid (or trigger) body the node owns; invalid when it owns none.
  [[nodiscard]] BodyId bodyOf(const scene::Node& node);
  [[nodiscard]] BodyId triggerOf(const scene::Node& node);
  // The solid body the node owned at the last tick, without bringing every body up to date
  // first (which bodyOf does): for code that asks every frame about a body made long ago.
  [[nodiscard]] BodyId knownBodyOf(const scene::Node& node) const { return lookup(node, false); }
  // The node's pose between the last two ticks, for rendering; nullopt for nodes whose pose
  // the physics does not drive.
  [[nodiscard]] std::optional<Pose> interpolatedPose(const scene::Node& node) const;
  // The node of a body's collider (what contacts name as "other"); null when unknown.
  [[nodiscard]] scene::Node* nodeOf(BodyId body, int collider = 0) const;
  // Fraction of a tick since the last one, 0..1.
  [[nodiscard]] float alpha() const;
  [[nodiscard]] std::size_t bodyCount() {
    sync();
    return physics_->bodyCount();
  }
  // How many physics Worlds have been started (1 for the first).
  [[nodiscard]] int worldGeneration() const { return generation_; }

  // Used by the components.
  void addCollider(Collider& collider);
  void removeCollider(const Collider& collider);
  // A collider or rigidbody changed: the bodies it is part of are rebuilt at the next sync.
  void invalidate(const scene::Component& component);
  // Code owning bodies of its own (the car): attached at once, detached on removal.
  void addClient(PhysicsClient& client, scene::Node& node);
  void removeClient(const PhysicsClient& client);
  // A body made outside the components, owned by `node`: contacts of a watched one go to the
  // node; colliders on the node or below it without a Rigidbody are left to its owner.
  void addExternalBody(BodyId body, scene::Node& node, bool watch);
  void removeExternalBody(BodyId body);

 private:
  struct Entry {
    scene::Ref<scene::Node> owner;
    scene::Ref<Rigidbody> rigidbody;
    BodyType type = BodyType::fixed;
    bool trigger = false;
    std::vector<scene::Ref<Collider>> colliders;
    std::vector<scene::Ref<scene::Node>> colliderNodes;
    Pose lastPose;
  };
  struct External {
    scene::Ref<scene::Node> node;
    std::string tag;
  };
  struct Retired {
    std::vector<scene::Ref<scene::Node>> nodes;
    std::vector<std::string> tags;
  };
  struct Group;
  struct ClientEntry {
    PhysicsClient* client = nullptr;
    scene::Ref<scene::Node> node;
  };

  void rebuild();
  [[nodiscard]] std::vector<Group> desiredGroups();
  [[nodiscard]] bool matches(const Entry& entry, const Group& group) const;
  void create(const Group& group);
  void remove(BodyId id);
  void followNodes();
  void writeBack();
  void dispatch(const std::vector<ContactEvent>& events);
  [[nodiscard]] scene::Node* watchedNode(BodyId id) const;
  [[nodiscard]] bool describeOther(BodyId id, int collider, scene::Node*& node,
                                   std::string& tag) const;
  [[nodiscard]] bool ownedExternally(const scene::Node& node) const;
  [[nodiscard]] std::vector<PhysicsClient*> clientSnapshot() const;
  [[nodiscard]] bool hasClient(const PhysicsClient* client) const;
  [[nodiscard]] BodyId lookup(const scene::Node& node, bool trigger) const;

  scene::World& scene_;
  std::unique_ptr<World> physics_;
  int generation_ = 1;
  int tickHook_ = 0;
  int loadHook_ = 0;
  bool dirty_ = false;
  std::vector<scene::Ref<Collider>> colliders_;  // in the order they were enabled
  std::set<std::uint64_t> stale_;                // component ids changed since the last sync
  std::set<std::uint64_t> warnedExternal_;
  std::map<BodyId, Entry> entries_;
  std::unordered_map<const scene::Node*, BodyId> solidOf_;
  std::unordered_map<const scene::Node*, BodyId> triggerOf_;
  std::map<BodyId, External> externals_;
  std::map<BodyId, Retired> retired_;  // removed bodies whose exits are still to come
  std::vector<ClientEntry> clients_;
};

}  // namespace qv::physics
