#pragma once
// NavigationSystem: the walkable ground of the loaded scene, for NavAgent components. A world
// service the app owns (it registers itself and unregisters when destroyed); it needs the
// PhysicsSystem, whose static colliders it builds from. The mesh is built when first asked
// for after a scene load (so the physics has taken the new scene's colliders in), or at once
// with rebuild().

#include "platform/nav/nav_build_settings.h"
#include "platform/nav/nav_mesh.h"

namespace qv::scene {
class World;
}

namespace qv::nav {

class NavigationSystem {
 public:
  explicit NavigationSystem(scene::World& world, const NavBuildSettings& settings = {});
  ~NavigationSystem();
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // The mesh, built first if the scene changed since; empty (not ready) when it cannot be.
  [[nodiscard]] const NavMesh& mesh();
  // Builds from the static colliders now; false (with the reason in the log) on failure.
  bool rebuild();
  // The next mesh() builds afresh (say after static colliders moved).
  void markStale() { stale_ = true; }
  [[nodiscard]] int buildCount() const { return builds_; }
  [[nodiscard]] const NavBuildSettings& settings() const { return settings_; }

 private:
  scene::World& world_;
  NavBuildSettings settings_;
  NavMesh mesh_;
  int loadHook_ = 0;
  int builds_ = 0;
  bool stale_ = true;
};

}  // namespace qv::nav
