#pragma once
// NavigationSystem: the walkable ground of the loaded scene, for NavAgent components. A world
// service the app owns (it registers itself and unregisters when destroyed); it needs the
// PhysicsSystem, whose static colliders it builds from.
//
// The first mesh() after a scene load (by then the physics has taken the new scene's colliders
// in) or after markStale() copies the colliders and builds from the copy on a worker thread, so
// a big city does not stall a frame. Until the build is done mesh() gives the previous mesh:
// empty (not ready) after a scene load, the old ground after markStale(). A later mesh() call
// swaps the new mesh in, on the calling thread. A build overtaken by another scene load or
// markStale() is thrown away when it ends, and only then is the next one started, so at most
// one worker runs. Headless runs take builds in at a set frame (setTakeBuildsAfterFrames) or
// wait for them (setWaitForBuilds), so the same inputs give the same frames. rebuild() builds
// at once, on the calling thread.
//
// Only the ground around the enabled agents is built (kAgentReach each way), so a dog in a
// corner of a big city waits a few milliseconds, not a second; an agent that walks near the
// edge of that ground (meshFor) has it built afresh around where it is now. With no agent
// enabled the whole scene is built.
//
// Use it from the main thread only.

#include "platform/nav/nav_build_settings.h"
#include "platform/nav/nav_mesh.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace qv::scene {
class World;
}

namespace qv::nav {

class NavigationSystem {
 public:
  explicit NavigationSystem(scene::World& world, const NavBuildSettings& settings = {});
  // Waits for a build still running.
  ~NavigationSystem();
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // The current mesh; starts a build when the scene changed since, and takes a finished one
  // in. Empty (not ready) when there is no ground to build from or the build failed.
  [[nodiscard]] const NavMesh& mesh();
  // The mesh for an agent standing at `where`: when the ground built so far ends near it, a
  // build around the agents as they stand now is started (the old ground serves meanwhile).
  [[nodiscard]] const NavMesh& meshFor(const glm::vec3& where);
  // The part of the ground the current mesh (or the build under way) covers; none: all.
  [[nodiscard]] const std::optional<NavArea>& coveredArea() const { return covered_; }

  // How far around each agent the ground is built, and how close to the edge of the built
  // ground an agent may come before it is built afresh around it.
  static constexpr float kAgentReach = 30.0f;
  static constexpr float kEdgeMargin = 8.0f;
  // Builds from the static colliders now; false (with the reason in the log) on failure. A
  // build still running on the worker is overtaken.
  bool rebuild();
  // The next mesh() builds afresh (say after static colliders moved); the old mesh serves
  // until then.
  void markStale();
  // When on, mesh() blocks until the build it needs is done. The player's game never waits.
  void setWaitForBuilds(bool wait) { waitForBuilds_ = wait; }
  [[nodiscard]] bool waitsForBuilds() const { return waitForBuilds_; }
  // When above zero, a build is taken in exactly this many frames after it started, waited for
  // then if the worker is still at it: the same inputs give the same frames, as with waiting,
  // but the frame that starts the build does not stall (the agents stand until it is in).
  void setTakeBuildsAfterFrames(int frames) { takeAfterFrames_ = frames > 0 ? frames : 0; }
  // A build was started on the worker and its result not taken in yet.
  [[nodiscard]] bool building() const { return pending_ != nullptr; }
  // Builds started so far, on the worker or by rebuild().
  [[nodiscard]] int buildCount() const { return builds_; }
  // Goes up whenever mesh() gives other ground (built, swapped in or cleared); paths planned
  // on an older version are no use.
  [[nodiscard]] std::uint64_t meshVersion() const { return meshVersion_; }
  [[nodiscard]] const NavBuildSettings& settings() const { return settings_; }

 private:
  struct Snapshot;
  struct PendingBuild;

  void onSceneLoaded();
  [[nodiscard]] bool snapshot(Snapshot& out);
  void startBuild();
  void takeFinishedBuild();
  bool adopt(NavMesh built, std::size_t colliders);
  void clearMesh();
  [[nodiscard]] std::optional<NavArea> agentsArea() const;

  scene::World& world_;
  NavBuildSettings settings_;
  NavMesh mesh_;
  std::optional<NavArea> covered_;
  std::unique_ptr<PendingBuild> pending_;
  // Goes up with every scene load and markStale(); a build for an older one is not taken in.
  std::uint64_t generation_ = 0;
  std::uint64_t meshVersion_ = 0;
  int loadHook_ = 0;
  int builds_ = 0;
  bool stale_ = true;
  bool waitForBuilds_ = false;
  int takeAfterFrames_ = 0;
};

}  // namespace qv::nav
