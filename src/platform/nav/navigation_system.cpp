/*
 * Keeps one walkable mesh in step with the scene's static colliders. Scene loads and markStale()
 * only raise the generation and set the stale flag; mesh() does the work, taking in or dropping a
 * finished build and starting the next once no other is pending. The worker route and the blocking
 * rebuild() share snapshot() for their input and adopt() for their result.
 */
#include "platform/nav/navigation_system.h"

#include "platform/log/log.h"
#include "platform/nav/nav_agent_component.h"
#include "platform/nav/nav_build_job.h"
#include "platform/nav/nav_from_physics.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

#include <glm/common.hpp>

#include <algorithm>
#include <utility>

namespace qv::nav {

struct NavigationSystem::Snapshot {
  NavInput input;
  std::size_t colliders = 0;
};

struct NavigationSystem::PendingBuild {
  PendingBuild(std::uint64_t gen, std::size_t count, NavInput input,
               const NavBuildSettings& settings)
      : generation(gen), colliders(count), job(std::move(input), settings) {}
  // The value of generation_ at the start; if the two differ when the job ends, the result is
  // dropped.
  std::uint64_t generation;
  std::size_t colliders;
  std::uint64_t takeAtFrame = 0;
  NavBuildJob job;
};

NavigationSystem::NavigationSystem(scene::World& world, const NavBuildSettings& settings)
    : world_(world), settings_(settings) {
  world_.setService<NavigationSystem>(this);
  loadHook_ = world_.scenes().addSceneLoadedHook([this](const std::string&) { onSceneLoaded(); });
}

NavigationSystem::~NavigationSystem() {
  world_.scenes().removeSceneLoadedHook(loadHook_);
  // Another system may have registered itself since, and its entry must stay.
  if (world_.service<NavigationSystem>() == this) world_.setService<NavigationSystem>(nullptr);
  pending_.reset();  // waits for the worker
}

void NavigationSystem::onSceneLoaded() {
  markStale();
  clearMesh();  // the last scene's ground is none of this one's
}

// The two marks do different jobs: the new generation condemns a build already under way, while
// the flag asks for another. The current mesh is not touched.
void NavigationSystem::markStale() {
  ++generation_;
  stale_ = true;
}

const NavMesh& NavigationSystem::mesh() {
  // Waiting takes at most two rounds: a build for an older scene, then the one for this scene.
  for (;;) {
    // With a delay of 3, a build started in frame 100 is taken in at frame 103, and calls before
    // that get the old mesh. A set delay wins over waitForBuilds_.
    if (pending_ && takeAfterFrames_ > 0) {
      // Taken at its set frame, however soon the worker was done.
      if (world_.time().frameCount() < pending_->takeAtFrame) return mesh_;
      pending_->job.wait();
    }
    takeFinishedBuild();
    if (!pending_ && stale_) startBuild();
    if (!pending_ || (!waitForBuilds_ && takeAfterFrames_ == 0)) return mesh_;
    if (takeAfterFrames_ == 0) pending_->job.wait();
  }
}

// With one agent at x = 0 the ground spans -30 to 30 and the inner area -22 to 22, so walking past
// 22 asks for a new build. Without a covered area there is no edge to near. The stale check keeps
// repeated calls from raising the generation again.
const NavMesh& NavigationSystem::meshFor(const glm::vec3& where) {
  if (covered_ && !stale_) {
    NavArea inner{covered_->min + kEdgeMargin, covered_->max - kEdgeMargin};
    if (!inner.contains({where.x, where.z})) markStale();
  }
  return mesh();
}

// One box around all enabled agents, ground between them included: agents at x = 0 and x = 100
// give -30 to 130. The area's second coordinate is world z.
std::optional<NavArea> NavigationSystem::agentsArea() const {
  std::optional<NavArea> area;
  world_.forEachActive<NavAgentComponent>([&](const NavAgentComponent& agent) {
    const glm::vec3 p = agent.node().position();
    const NavArea around{{p.x - kAgentReach, p.z - kAgentReach},
                         {p.x + kAgentReach, p.z + kAgentReach}};
    if (!area) {
      area = around;
    } else {
      area->min = glm::min(area->min, around.min);
      area->max = glm::max(area->max, around.max);
    }
  });
  return area;
}

bool NavigationSystem::rebuild() {
  ++generation_;  // whatever the worker is building now is for older colliders
  stale_ = false;
  ++builds_;
  Snapshot taken;
  if (!snapshot(taken)) return false;
  NavBuildSettings settings = settings_;
  settings.area = covered_;
  NavMesh built;
  (void)built.build(taken.input, settings);
  return adopt(std::move(built), taken.colliders);
}

bool NavigationSystem::snapshot(Snapshot& out) {
  auto* physics = world_.service<physics::PhysicsSystem>();
  if (!physics) {
    log::error("navigation: no physics system to build the walkable ground from");
    clearMesh();
    return false;
  }
  physics->sync();
  const auto colliders = physics->physicsWorld().staticColliders();
  out.input = navInputOf(colliders);
  // Counted before the filter below, so the log shows all static colliders, not just those near
  // agents.
  out.colliders = colliders.size();
  covered_ = agentsArea();
  if (covered_) {
    // What lies wholly outside the area cannot shape its ground.
    std::erase_if(out.input.boxes,
                  [&](const NavBox& box) { return !covered_->overlaps(footprintOf(box)); });
  }
  if (out.input.boxes.empty()) {
    log::warning("navigation: the scene has no static colliders to walk on");
    clearMesh();
    return false;
  }
  return true;
}

void NavigationSystem::startBuild() {
  // Cleared before the snapshot, so a scene with no ground is not tried again on each mesh() call,
  // only after the next markStale() or scene load.
  stale_ = false;
  ++builds_;
  Snapshot taken;
  if (!snapshot(taken)) return;
  NavBuildSettings settings = settings_;
  settings.area = covered_;
  pending_ = std::make_unique<PendingBuild>(generation_, taken.colliders, std::move(taken.input),
                                            settings);
  pending_->takeAtFrame = world_.time().frameCount() + static_cast<std::uint64_t>(takeAfterFrames_);
}

void NavigationSystem::takeFinishedBuild() {
  if (!pending_ || !pending_->job.done()) return;
  // Moving the job out frees the slot, so mesh() can start the next build in the same call even
  // when this one is dropped.
  const std::unique_ptr<PendingBuild> finished = std::move(pending_);
  NavMesh built = finished->job.take();
  if (finished->generation != generation_) {
    log::info("navigation: dropped a walkable ground built for colliders since replaced");
    return;
  }
  adopt(std::move(built), finished->colliders);
}

bool NavigationSystem::adopt(NavMesh built, std::size_t colliders) {
  const bool ready = built.ready();
  if (ready) {
    log::infof("navigation: walkable ground built from {} colliders ({} polygons)", colliders,
               built.stats().polygons);
  } else {
    log::errorf("navigation: building the walkable ground failed: {}",
                built.error().empty() ? "the build did not finish" : built.error());
  }
  // A failed build replaces the old ground too, and the version still rises so that old paths are
  // given up.
  mesh_ = std::move(built);
  ++meshVersion_;
  return ready;
}

void NavigationSystem::clearMesh() {
  // With nothing to clear the version stays put, so paths are not called outdated for no change.
  if (!mesh_.ready()) return;
  mesh_.clear();
  ++meshVersion_;
}

}  // namespace qv::nav
