#include "platform/nav/navigation_system.h"

#include "platform/log/log.h"
#include "platform/nav/nav_from_physics.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace qv::nav {

NavigationSystem::NavigationSystem(scene::World& world, const NavBuildSettings& settings)
    : world_(world), settings_(settings) {
  world_.setService<NavigationSystem>(this);
  loadHook_ = world_.scenes().addSceneLoadedHook([this](const std::string&) { markStale(); });
}

NavigationSystem::~NavigationSystem() {
  world_.scenes().removeSceneLoadedHook(loadHook_);
  if (world_.service<NavigationSystem>() == this) world_.setService<NavigationSystem>(nullptr);
}

const NavMesh& NavigationSystem::mesh() {
  if (stale_) rebuild();
  return mesh_;
}

bool NavigationSystem::rebuild() {
  stale_ = false;
  ++builds_;
  auto* physics = world_.service<physics::PhysicsSystem>();
  if (!physics) {
    log::error("navigation: no physics system to build the walkable ground from");
    mesh_.clear();
    return false;
  }
  physics->sync();
  const auto colliders = physics->physicsWorld().staticColliders();
  const NavInput input = navInputOf(colliders);
  if (input.boxes.empty()) {
    log::warning("navigation: the scene has no static colliders to walk on");
    mesh_.clear();
    return false;
  }
  if (!mesh_.build(input, settings_)) {
    log::errorf("navigation: building the walkable ground failed: {}", mesh_.error());
    return false;
  }
  log::infof("navigation: walkable ground built from {} colliders ({} polygons)", colliders.size(),
             mesh_.stats().polygons);
  return true;
}

}  // namespace qv::nav
