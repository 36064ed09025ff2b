// The walkable ground of loaded scenes, built on the worker thread from the physics' static
// colliders: when it is swapped in, which build is thrown away, and what waiting for builds
// and destroying the system mid-build do. Scenes come from files through the scene manager,
// so scene loads run the same hooks as in the game.

#include "platform/nav/navigation_system.h"

#include "platform/log/log.h"
#include "platform/nav/nav_agent_component.h"
#include "platform/nav/register_nav_components.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register_physics_components.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace qv::nav {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The two grounds are 100 units apart and built 20 wide, so one covers x from -60 to -40 and the
// other from 40 to 60, and the point of one is far from any ground of the other.
const glm::vec3 kWest{-50.0f, 0.0f, 0.0f};
const glm::vec3 kEast{50.0f, 0.0f, 0.0f};

// Only x and z of the centre are used. A block one unit high at y -0.5 has its top at y 0, the
// height of kWest, kEast and the agents. Doubled braces are how fmt writes a single one.
std::string groundNode(const glm::vec3& centre, float size) {
  return fmt::format(
      R"({{"name": "Ground", "position": [{}, -0.5, {}], "scale": [{}, 1, {}],
          "components": [{{"type": "Collider"}}]}})",
      centre.x, centre.z, size, size);
}

std::string sceneOf(const std::string& nodes) {
  return R"({"nodes": [)" + nodes + "]}";
}

// A stretch of town big enough that its build is still running when the test acts on it.
std::string townNodes() {
  // The ground comes first, so each block can start with a comma. Block centres run from 0 * 12 -
  // 30 = -30 to 5 * 12 - 30 = 30, and blocks 6 wide at a spacing of 12 leave lanes 6 wide between
  // them.
  std::string nodes = groundNode({0, 0, 0}, 80.0f);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      nodes += fmt::format(
          R"(, {{"name": "Block{}{}", "position": [{}, 1.5, {}], "scale": [6, 3, 6],
              "components": [{{"type": "Collider"}}]}})",
          i, j, i * 12 - 30, j * 12 - 30);
    }
  }
  return nodes;
}

// A 30 m lot with a dog at (-6, 0, 0) and a wall parked out of its way at the far edge.
std::string lotNodes() {
  // The wall covers z from -17 to -9, well away from the line z = 0 that the dog walks along. This
  // text does not go through fmt, so its braces are single.
  return groundNode({0, 0, 0}, 30.0f) +
         R"(, {"name": "Wall", "position": [0, 1, -13], "scale": [0.4, 2, 8],
              "components": [{"type": "Collider"}]},
            {"name": "Dog", "position": [-6, 0, 0],
             "components": [{"type": "NavAgent", "speed": 3}]})";
}

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    // mkdtemp overwrites the X characters in place, so it needs a writable string. If it fails,
    // path stays empty and the destructor has nothing to remove.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_nav_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // The overload with an error code reports failure through it instead of throwing a filesystem
    // error out of a destructor.
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  // A copy would delete the same folder a second time, while the other owner may still be using
  // it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

// Which of the two test grounds a mesh walks on.
std::string groundOf(const NavMesh& mesh) {
  // A mesh that is not ready gives "none", while a ready mesh that reaches neither point gives
  // "neither", so a test can tell a missing mesh from a wrong one.
  if (!mesh.ready()) return "none";
  const bool west = mesh.nearestPoint(kWest).has_value();
  const bool east = mesh.nearestPoint(kEast).has_value();
  if (west == east) return west ? "both" : "neither";
  return west ? "west" : "east";
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Member order matters here: the log capture exists before anything can log, the world before the
// physics and navigation built on it, and destruction runs the other way round. The constructor
// body fills the registry and writes the scene files after the members exist but before a test
// loads a scene.
class NavigationSystemTest : public ::testing::Test {
 protected:
  NavigationSystemTest() {
    physics::registerPhysicsComponents(registry);
    registerNavComponents(registry);
    writeScene("West", sceneOf(groundNode(kWest, 20.0f)));
    writeScene("East", sceneOf(groundNode(kEast, 20.0f)));
    writeScene("Bare", sceneOf(R"({"name": "Marker"})"));
    writeScene("Town", sceneOf(townNodes()));
    writeScene("Lot", sceneOf(lotNodes()));
    world.scenes().setAssetRoot(folder.path);
  }

  void writeScene(const std::string& name, const std::string& json) const {
    std::filesystem::create_directories(folder.path / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be loaded straight away.
    std::ofstream(folder.path / "scenes" / (name + ".json")) << json;
  }

  void load(const std::string& name) {
    const auto errors = world.scenes().loadNow(name);
    // A failed ASSERT returns from this helper only, and the calling test carries on. The first
    // error is read only on failure, when the list is not empty.
    ASSERT_TRUE(errors.empty()) << errors.front();
  }

  scene::Node& node(const std::string& path) {
    scene::Node* found = world.find(path);
    // Throwing ends the test with a readable message, where a null node would crash at the
    // caller's first use.
    if (!found) throw std::runtime_error("no node at " + path);
    return *found;
  }

  // Asks for the mesh as frames do until no build is left in flight, handing every mesh seen
  // on the way to `look`; false when that takes longer than a generous minute.
  template <typename Look>
  bool pollUntilBuilt(Look&& look) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
      // The mesh is asked for before building() is checked, because asking is what takes in a
      // finished build. The last mesh handed to `look` is therefore the one in place when the loop
      // ends.
      look(navigation->mesh());
      if (!navigation->building()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool pollUntilBuilt() {
    return pollUntilBuilt([](const NavMesh&) {});
  }

  log::CaptureSink logs;
  TempFolder folder;
  scene::TypeRegistry registry;
  // The world gets the registry's address while the registry is still empty; the component types
  // are added in the constructor body.
  scene::World world{&registry};
  physics::PhysicsSystem physics{world};
  // Held by pointer so that a test can destroy the system or replace it while the world lives on.
  std::unique_ptr<NavigationSystem> navigation = std::make_unique<NavigationSystem>(world);
};

TEST_F(NavigationSystemTest, BuildsOnTheWorkerAndSwapsTheMeshInWhenDone) {
  load("West");
  EXPECT_EQ(groundOf(navigation->mesh()), "none");  // the first call only starts the build
  EXPECT_TRUE(navigation->building());
  std::string unexpected;
  ASSERT_TRUE(pollUntilBuilt([&](const NavMesh& mesh) {
    // Polling may see no mesh many times before the west one. Any other answer is kept and checked
    // once after the loop, rather than failing on every poll.
    const std::string ground = groundOf(mesh);
    if (ground != "none" && ground != "west") unexpected = ground;
  }));
  EXPECT_EQ(unexpected, "");
  EXPECT_EQ(groundOf(navigation->mesh()), "west");
  EXPECT_EQ(navigation->buildCount(), 1);
  EXPECT_EQ(navigation->meshVersion(), 1u);
  EXPECT_TRUE(logs.contains("walkable ground built from 1 colliders"));
}

TEST_F(NavigationSystemTest, WaitingForBuildsGivesTheMeshOnTheFirstCall) {
  navigation->setWaitForBuilds(true);
  load("West");
  // With waiting on, this one call starts the build, blocks until it is done and returns the
  // finished mesh.
  EXPECT_EQ(groundOf(navigation->mesh()), "west");
  EXPECT_FALSE(navigation->building());
  EXPECT_EQ(navigation->buildCount(), 1);

  // Turned on while a build runs, the next call waits for that one.
  navigation->setWaitForBuilds(false);
  load("East");
  // The west mesh belongs to the scene just replaced, so it is not served while the east build
  // runs.
  EXPECT_EQ(groundOf(navigation->mesh()), "none");
  navigation->setWaitForBuilds(true);
  EXPECT_EQ(groundOf(navigation->mesh()), "east");
  // One build for each scene: the waiting call took in the build already running instead of
  // starting a third.
  EXPECT_EQ(navigation->buildCount(), 2);
}

class GroundChanges;

// What makes the west ground out of date: the east one replaces it.
struct Change {
  const char* name;
  void (*apply)(GroundChanges&);
  // True when the west mesh is still handed out until the east one is ready, false when there is
  // no mesh in between.
  bool oldGroundServesMeanwhile;
};

class GroundChanges : public NavigationSystemTest {
 protected:
  // Static members convert to the plain function pointers in Change and can still reach the
  // fixture's protected members through `t`.
  static void loadEast(GroundChanges& t) { t.load("East"); }
  static void moveGroundEast(GroundChanges& t) {
    // The height stays at -0.5 so that the top of the ground remains at y 0. The move comes before
    // markStale, so a build started after that call finds the ground in the east.
    t.node("/Ground").setPosition({kEast.x, -0.5f, kEast.z});
    t.navigation->markStale();
  }
  const Change changes[2] = {{"another scene loaded", loadEast, false},
                             {"static ground moved and marked stale", moveGroundEast, true}};
};

TEST_F(GroundChanges, NewGroundReplacesTheOldOnceBuilt) {
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Waiting makes sure that the west mesh is really in place before the change. It is switched
    // off again below so that the time between the two meshes can be observed.
    navigation->setWaitForBuilds(true);
    load("West");
    ASSERT_EQ(groundOf(navigation->mesh()), "west");
    navigation->setWaitForBuilds(false);
    const std::uint64_t before = navigation->meshVersion();
    change.apply(*this);
    const std::string meanwhile = change.oldGroundServesMeanwhile ? "west" : "none";
    EXPECT_EQ(groundOf(navigation->mesh()), meanwhile);
    EXPECT_TRUE(navigation->building());
    std::string unexpected;
    ASSERT_TRUE(pollUntilBuilt([&](const NavMesh& mesh) {
      const std::string ground = groundOf(mesh);
      // Only two answers are allowed on the way: what is served meanwhile, and the east ground
      // once it is in.
      if (ground != meanwhile && ground != "east") unexpected = ground;
    }));
    EXPECT_EQ(unexpected, "");
    EXPECT_EQ(groundOf(navigation->mesh()), "east");
    EXPECT_GT(navigation->meshVersion(), before);
  }
}

TEST_F(GroundChanges, AChangeDuringABuildThrowsTheOvertakenBuildAway) {
  for (const Change& change : changes) {
    for (const bool wait : {false, true}) {
      SCOPED_TRACE(::testing::Message() << change.name << (wait ? ", waiting" : ", not waiting"));
      navigation->setWaitForBuilds(false);
      load("West");
      // The same system serves all four passes and its count keeps growing, so the test compares
      // against the count at the start of the pass.
      const int buildsBefore = navigation->buildCount();
      (void)navigation->mesh();  // starts building the west ground
      ASSERT_TRUE(navigation->building());
      change.apply(*this);
      // Set only after the change, so a waiting call meets a west build that is already out of
      // date and has to get past it to the east one.
      navigation->setWaitForBuilds(wait);
      int westSeen = 0;
      ASSERT_TRUE(pollUntilBuilt([&](const NavMesh& mesh) {
        if (groundOf(mesh) == "west") ++westSeen;
      }));
      // This holds for the stale ground too: its west mesh was still being built, so there was no
      // finished one to go on serving.
      EXPECT_EQ(westSeen, 0);
      EXPECT_EQ(groundOf(navigation->mesh()), "east");
      // The discarded west build counts as well as the east one, so the first pass takes the count
      // from 0 to 2 and the next from 2 to 4.
      EXPECT_EQ(navigation->buildCount(), buildsBefore + 2);
    }
  }
}

TEST_F(NavigationSystemTest, RebuildBuildsAtOnceAndOvertakesTheWorker) {
  load("West");
  (void)navigation->mesh();
  ASSERT_TRUE(navigation->building());
  // No markStale here: the rebuild below reads the ground where it now stands, while the worker's
  // build was started with it in the west.
  node("/Ground").setPosition({kEast.x, -0.5f, kEast.z});
  EXPECT_TRUE(navigation->rebuild());
  const std::uint64_t rebuilt = navigation->meshVersion();
  int otherSeen = 0;
  ASSERT_TRUE(pollUntilBuilt([&](const NavMesh& mesh) {
    if (groundOf(mesh) != "east") ++otherSeen;
  }));
  EXPECT_EQ(otherSeen, 0);
  // An unchanged version shows that the worker's late result was never swapped in over the rebuilt
  // mesh. The count of 2 below is the worker's build plus the rebuild.
  EXPECT_EQ(navigation->meshVersion(), rebuilt);
  EXPECT_EQ(navigation->buildCount(), 2);
}

TEST_F(NavigationSystemTest, GroundThatCannotBeBuiltIsReportedOnceAndLeavesNoMesh) {
  struct Case {
    const char* name;
    const char* scene;
    float cellSize;
    const char* logged;
  };
  const Case cases[] = {
      {"no static colliders", "Bare", NavBuildSettings{}.cellSize, "no static colliders"},
      {"cell size out of range", "West", 0.0f, "cellSize"},
  };
  for (const Case& c : cases) {
    for (const bool wait : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (wait ? ", waiting" : ", not waiting"));
      NavBuildSettings settings;
      settings.cellSize = c.cellSize;
      // The old system goes first. Assigning over it would construct the new one while the old was
      // still alive, leaving two attached to the same world for a moment.
      navigation.reset();
      navigation = std::make_unique<NavigationSystem>(world, settings);
      navigation->setWaitForBuilds(wait);
      // Clearing the capture keeps a message from an earlier pass from satisfying the check at the
      // end of this one.
      logs.clear();
      load(c.scene);
      ASSERT_TRUE(pollUntilBuilt());
      // Each further request could start another build if the failure were forgotten; the count
      // below shows that it is remembered.
      for (int i = 0; i < 5; ++i) EXPECT_FALSE(navigation->mesh().ready());
      EXPECT_EQ(navigation->buildCount(), 1) << "a failed build is not retried every frame";
      EXPECT_TRUE(logs.contains(c.logged));
    }
  }
}

TEST_F(NavigationSystemTest, DestroyingTheSystemWhileABuildRunsIsSafe) {
  for (const bool overtaken : {false, true}) {
    SCOPED_TRACE(overtaken ? "build overtaken by a scene load" : "build for this scene");
    // The first pass uses the fixture's own system; the second needs a new one because the first
    // pass destroyed it.
    if (!navigation) navigation = std::make_unique<NavigationSystem>(world);
    load("Town");
    (void)navigation->mesh();
    // Loading another scene does not stop the worker, so the system is destroyed while it runs a
    // build whose result is no longer wanted.
    if (overtaken) load("West");
    ASSERT_TRUE(navigation->building());
    navigation.reset();
    EXPECT_EQ(world.service<NavigationSystem>(), nullptr);
    load("East");  // its load hook is gone with it
    // Frames run without the system, so anything it had left registered with the world would be
    // called here.
    for (int i = 0; i < 3; ++i) world.frame(kFrame);
  }
  // This system is created after East was loaded, so it must find the ground of a scene whose load
  // it never saw.
  navigation = std::make_unique<NavigationSystem>(world);
  navigation->setWaitForBuilds(true);
  EXPECT_EQ(groundOf(navigation->mesh()), "east");
}

TEST_F(NavigationSystemTest, AnAgentSentOffBeforeTheGroundIsBuiltSetsOutOnceItIs) {
  load("Lot");
  auto* agent = node("/Dog").getComponent<NavAgentComponent>();
  ASSERT_NE(agent, nullptr);
  const glm::vec3 goal{6.0f, 0.0f, 0.0f};
  agent->SetDestination(goal);
  world.frame(kFrame);  // asks for the ground, which starts building it
  EXPECT_TRUE(navigation->building());
  EXPECT_EQ(node("/Dog").position(), glm::vec3(-6.0f, 0.0f, 0.0f));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  int framesAfterBuild = 0;
  // Two limits, because frames are simulated time and the worker needs real time. The clock bounds
  // the build, and 600 frames, or 10 seconds, bound the walk of 12 units, which takes about 4
  // seconds at speed 3.
  while (!agent->arrived() && framesAfterBuild < 60 * 10 &&
         std::chrono::steady_clock::now() < deadline) {
    // Without the pause, thousands of frames could pass before the worker finishes.
    if (navigation->building()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.frame(kFrame);
    if (!navigation->building()) ++framesAfterBuild;
  }
  EXPECT_TRUE(agent->arrived());
  EXPECT_LT(flatDistance(node("/Dog").position(), goal), 0.2f);
  // Frames spent without any ground do not count as plans; the only plan is the one made once the
  // mesh is there.
  EXPECT_EQ(agent->agent().planCount(), 1u);
}

TEST_F(NavigationSystemTest, AnAgentReplansOnGroundRebuiltUnderIt) {
  navigation->setWaitForBuilds(true);
  load("Lot");
  auto* agent = node("/Dog").getComponent<NavAgentComponent>();
  ASSERT_NE(agent, nullptr);
  const glm::vec3 goal{6.0f, 0.0f, 0.0f};
  agent->SetDestination(goal);
  // Half a second at speed 3 is at most 1.5 units, so the dog is at about x -4.5 when the wall
  // moves.
  for (int i = 0; i < 30; ++i) world.frame(kFrame);
  ASSERT_EQ(agent->agent().planCount(), 1u);
  ASSERT_LT(node("/Dog").position().x, -0.5f) << "still short of where the wall goes";
  node("/Wall").setPosition({0.0f, 1.0f, 0.0f});  // across its straight path
  navigation->markStale();
  int intrusions = 0;
  for (int i = 0; i < 60 * 10 && !agent->arrived(); ++i) {
    world.frame(kFrame);
    const glm::vec3 p = node("/Dog").position();
    // The wall's half sizes are 0.2 in x and 4 in z, each widened by a margin of 0.2, so a dog
    // within 0.4 and 4.2 of the centre counts as being in the wall.
    if (std::abs(p.x) < 0.2f + 0.2f && std::abs(p.z) < 4.0f + 0.2f) ++intrusions;
  }
  // One plan for the open lot and exactly one more for the ground with the wall across it.
  EXPECT_EQ(agent->agent().planCount(), 2u);
  EXPECT_EQ(intrusions, 0);
  EXPECT_TRUE(agent->arrived());
}

TEST_F(NavigationSystemTest, BuildsTakenAtASetFrameGiveTheSameFramesHoweverFastTheWorkerIs) {
  navigation->setTakeBuildsAfterFrames(4);
  load("Lot");
  auto* agent = node("/Dog").getComponent<NavAgentComponent>();
  ASSERT_NE(agent, nullptr);
  agent->SetDestination({6.0f, 0.0f, 0.0f});
  world.frame(kFrame);  // starts the build, and does not wait for it
  ASSERT_TRUE(navigation->building());
  // Real time passes but no frame runs, so a build taken in as soon as it was ready would show up
  // in the very next frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the worker is long done
  for (int i = 0; i < 3; ++i) {
    world.frame(kFrame);
    // The frame that started the build was the first, so i = 0 is frame 2 and the loop ends with
    // frame 4.
    EXPECT_TRUE(navigation->building()) << "taken in before its frame, at frame " << i + 2;
    EXPECT_EQ(node("/Dog").position(), glm::vec3(-6.0f, 0.0f, 0.0f));
  }
  world.frame(kFrame);  // the fourth frame after the start
  EXPECT_FALSE(navigation->building());
  EXPECT_TRUE(navigation->mesh().ready());
  // The agent plans in the same frame in which the mesh is taken in.
  EXPECT_EQ(agent->agent().planCount(), 1u);
}

TEST_F(NavigationSystemTest, OnlyTheGroundAroundTheAgentsIsBuiltAndBuiltAgainWhereOneWalksOff) {
  navigation->setWaitForBuilds(true);
  load("Lot");
  world.frame(kFrame);
  const auto& covered = navigation->coveredArea();
  ASSERT_TRUE(covered.has_value());
  const float reach = NavigationSystem::kAgentReach;
  // The covered area is centred on the dog at x -6 and extends by the reach to either side.
  EXPECT_NEAR(covered->min.x, -6.0f - reach, 1e-3f);
  EXPECT_NEAR(covered->max.x, -6.0f + reach, 1e-3f);
  const int builds = navigation->buildCount();
  // Carried close to the edge of that ground: it is built again around where the dog is now.
  node("/Dog").setPosition({-6.0f + reach - 1.0f, 0.0f, 0.0f});
  world.frame(kFrame);
  EXPECT_EQ(navigation->buildCount(), builds + 1);
  ASSERT_TRUE(navigation->coveredArea().has_value());
  // The dog now stands at -6 + reach - 1, and the new edge lies one reach further on. With a reach
  // of 10, the edge would move from 4 to 13.
  EXPECT_NEAR(navigation->coveredArea()->max.x, -6.0f + 2.0f * reach - 1.0f, 1e-3f);
}

}  // namespace
}  // namespace qv::nav
