// The ghost of every level's best run: the autopilot's run, kept as the level's best, is driven
// again by the ghost of the next try in its own copy of the scenery and ends where the live run
// ended; the player's car, standing at the start the ghost drives away from, is never touched,
// and no hurdle hit is counted.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <string>

#include <algorithm>
#include <vector>

#include "app/game_services.h"
#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/ghost_car.h"
#include "gameplay/playe_score_handler.h"
#include "level_table.h"
#include "levelgen/mission_files.h"
#include "mission_drive.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/replay/replay_file.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shipped_plans.h"

namespace qv::levels {
namespace {

struct LevelRun {
  int mission;
  int level;
};

std::vector<LevelRun> allRuns() {
  std::vector<LevelRun> runs;
  for (int m = 1; m <= levelgen::kMissionCount; ++m) {
    for (int l = 1; l <= 20; ++l) runs.push_back({m, l});
  }
  return runs;
}

class GhostRuns : public ::testing::TestWithParam<LevelRun> {};

// The sizes of the meshes of a car (or its ghost), lights left out.
void collectSizes(const scene::Node& node, std::vector<glm::vec3>& out) {
  if (node.name() == "Lights") return;
  for (const auto* mesh : node.getComponents<render::MeshRenderer>()) out.push_back(mesh->size);
  for (const auto& child : node.children()) collectSizes(*child, out);
}

// Frames with a car's brake and reverse lamps lit.
struct Lamps {
  int brake = 0;
  int reverse = 0;
  static Lamps of(const scene::Node* brakeLamp, const scene::Node* reverseLamp) {
    const auto lit = [](const scene::Node* lamp) {
      return lamp != nullptr && lamp->shownInHierarchy() ? 1 : 0;
    };
    return {lit(brakeLamp), lit(reverseLamp)};
  }
  Lamps& operator+=(const Lamps& more) {
    brake += more.brake;
    reverse += more.reverse;
    return *this;
  }
};

const vehicle::VehicleController* playerCar(scene::World& world) {
  for (const auto* car : world.findComponents<vehicle::VehicleController>()) {
    if (car->acceptsPlayerInput() && car->isActiveAndEnabled()) return car;
  }
  return nullptr;
}

TEST_P(GhostRuns, TheGhostDrivesTheBestRunToItsEndAndTouchesNothing) {
  const LevelRun run = GetParam();
  const levelgen::LevelPlan& plan =
      shippedPlan(run.mission).levels.at(static_cast<std::size_t>(run.level - 1));
  const float countdown = kCountdownSeconds[static_cast<std::size_t>(run.level - 1)];
  std::vector<Lamps> liveLamps;  // after each frame
  DriveOutcome live;
  {
    MissionSession first(run.mission, run.level);
    ASSERT_TRUE(first.error().empty()) << first.error();
    live = driveLoadedLevel(first.world(), first.services(), plan, countdown + 4.0f, [&] {
      first.frame();
      const auto* car = playerCar(first.world());
      liveLamps.push_back(
          car != nullptr ? Lamps::of(car->brakeLights.getIfAlive(), car->reverseLights.getIfAlive())
                         : Lamps{});
    });
  }
  ASSERT_TRUE(live.error.empty()) << live.error;
  ASSERT_FALSE(live.recording.ticks.empty());

  // The next try: the best run in the data folder, Ghost on, the level loaded afresh.
  MissionSession session(run.mission, run.level);
  ASSERT_TRUE(session.error().empty()) << session.error();
  auto& prefs = session.services().prefs();
  prefs.setInt(std::string(quorvale::keys::kGhost), 1);
  ASSERT_TRUE(replay::keepIfBest(prefs.path().parent_path(), live.recording));
  ASSERT_TRUE(session.world().scenes().loadNow(fmt::format("Mission{}", run.mission)).empty());
  auto* ghost = session.world().findComponent<quorvale::GhostCar>(true);
  ASSERT_NE(ghost, nullptr);

  // The player stands still at the start while the ghost drives its whole run away from it.
  const std::size_t ticks = live.recording.ticks.size();
  bool seen = false;
  Lamps ghostLamps;
  float farthest = 0.0f;
  const glm::vec3 start = session.world().find("/Vehicles/Vehicle0")->position();
  int frames = 0;
  while (ghost->ticks() <= ticks) {
    session.frame();
    ++frames;
    ASSERT_TRUE(ghost->absence().empty()) << ghost->absence();
    seen = seen || ghost->visible();
    if (ghost->visible()) {
      farthest = std::max(farthest, glm::distance(ghost->ghostNode()->position(), start));
      ghostLamps += Lamps::of(ghost->ghostNode()->findDescendant("Lights/Brake"),
                              ghost->ghostNode()->findDescendant("Lights/Reverse"));
    }
  }
  EXPECT_TRUE(seen);
  // The ghost's lamps light as the car's did in the run it drives (give or take the frames
  // around its start and end); the live level went on after the run ended, to its panel.
  Lamps liveRun;
  for (std::size_t i = 0; i < liveLamps.size() && i < ticks; ++i) liveRun += liveLamps[i];
  EXPECT_GT(liveRun.brake, 0) << "the autopilot parks without braking: nothing to compare";
  EXPECT_NEAR(ghostLamps.brake, liveRun.brake, 3) << "frames with the brake lamps lit";
  EXPECT_NEAR(ghostLamps.reverse, liveRun.reverse, 3) << "frames with the reverse lamps lit";
  ASSERT_NE(ghost->run(), nullptr);
  const quorvale::GhostTrack& track = ghost->run()->track();
  ASSERT_TRUE(ghost->run()->done());
  ASSERT_EQ(track.size(), ticks + 1);
  const glm::vec3 end = track.back().car.position;
  EXPECT_LT(glm::distance(end, live.recording.info.endPosition), 0.001f) << fmt::format(
      "the live run ended at ({:.4f}, {:.4f}), the ghost at ({:.4f}, {:.4f})",
      live.recording.info.endPosition.x, live.recording.info.endPosition.z, end.x, end.z);
  EXPECT_LT(glm::distance(ghost->ghostNode()->position(), end), 0.001f) << "it stops at its end";
  EXPECT_GT(farthest, 3.0f) << "the ghost drove off the start";
  EXPECT_EQ(quorvale::PlayeScore_Handler::count, 0) << "the ghost counted as a hurdle hit";
  const glm::vec3 withGhost = session.world().find("/Vehicles/Vehicle0")->position();
  const std::size_t liveBodies = session.services().physics().bodyCount();

  // The same try with Ghost off: no ghost, though the best run is there, and the player's car
  // stands exactly where it stood beside the ghost.
  MissionSession alone(run.mission, run.level);
  ASSERT_TRUE(alone.error().empty()) << alone.error();
  ASSERT_TRUE(replay::keepIfBest(alone.services().prefs().path().parent_path(), live.recording));
  ASSERT_TRUE(alone.world().scenes().loadNow(fmt::format("Mission{}", run.mission)).empty());
  for (int i = 0; i < frames; ++i) alone.frame();
  EXPECT_EQ(alone.world().find("/Vehicles/Vehicle0")->position(), withGhost)
      << "the ghost moved the player's car";
  EXPECT_EQ(alone.services().physics().bodyCount(), liveBodies)
      << "the ghost put a body into the level's physics, where sensors and the judge would meet it";
  EXPECT_EQ(alone.world().findComponent<quorvale::GhostCar>(true)->run(), nullptr)
      << "a ghost with the setting off";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, GhostRuns, ::testing::ValuesIn(allRuns()),
                         [](const ::testing::TestParamInfo<LevelRun>& p) {
                           return fmt::format("Mission{}Level{}", p.param.mission, p.param.level);
                         });

// The next try in another car: the ghost is the best run's car, with its look and handling.
TEST(GhostInAnotherCar, IsTheBestRunsCar) {
  const levelgen::LevelPlan& plan = shippedPlan(1).levels.at(0);
  const DriveOutcome live = driveMissionLevel(1, plan, kCountdownSeconds[0] + 4.0f);
  ASSERT_FALSE(live.recording.ticks.empty()) << live.error;
  ASSERT_EQ(live.recording.info.vehicle, 0);

  MissionSession session(1, 1);
  ASSERT_TRUE(session.error().empty()) << session.error();
  auto& prefs = session.services().prefs();
  prefs.setInt(std::string(quorvale::keys::kGhost), 1);
  ASSERT_TRUE(replay::keepIfBest(prefs.path().parent_path(), live.recording));
  quorvale::Game_Controller::Instance().selected_vechicle = 2;
  ASSERT_TRUE(session.world().scenes().loadNow("Mission1").empty());
  auto* ghost = session.world().findComponent<quorvale::GhostCar>(true);
  ASSERT_NE(ghost, nullptr);
  while (ghost->ticks() <= live.recording.ticks.size()) {
    session.frame();
    ASSERT_TRUE(ghost->absence().empty()) << ghost->absence();
  }
  ASSERT_NE(ghost->run(), nullptr);
  EXPECT_TRUE(session.world().find("/Vehicles/Vehicle2")->shownInHierarchy());
  EXPECT_LT(
      glm::distance(ghost->run()->track().back().car.position, live.recording.info.endPosition),
      0.001f);
  // Its parts are those of the first car (the one that drove the run), not of the third.
  std::vector<glm::vec3> ghostSizes;
  std::vector<glm::vec3> firstSizes;
  collectSizes(*ghost->ghostNode(), ghostSizes);
  collectSizes(*session.world().find("/Vehicles/Vehicle0"), firstSizes);
  std::vector<glm::vec3> thirdSizes;
  collectSizes(*session.world().find("/Vehicles/Vehicle2"), thirdSizes);
  ASSERT_FALSE(std::is_permutation(thirdSizes.begin(), thirdSizes.end(), firstSizes.begin(),
                                   firstSizes.end()))
      << "the two cars must look different for this test to tell them apart";
  EXPECT_EQ(ghostSizes.size(), firstSizes.size());
  EXPECT_TRUE(std::is_permutation(ghostSizes.begin(), ghostSizes.end(), firstSizes.begin(),
                                  firstSizes.end()));
}

// A best run the ghost cannot drive is no ghost, and the level plays as without one.
struct Unusable {
  const char* what;
  std::string bytes;    // the best run's file
  const char* absence;  // a part of why there is no ghost
  bool setAside;        // the file was moved aside as damaged
};

class UnusableRuns : public ::testing::TestWithParam<Unusable> {};

replay::Recording standingRun(std::uint32_t handling) {
  replay::Recording r;
  r.info.scene = "Mission1";
  r.info.mission = 1;
  r.info.level = 1;
  r.info.handling = handling;
  r.ticks.assign(50, vehicle::DriveInput{});
  return r;
}

TEST_P(UnusableRuns, GiveNoGhost) {
  const Unusable& c = GetParam();
  MissionSession session(1, 1);
  ASSERT_TRUE(session.error().empty()) << session.error();
  auto& prefs = session.services().prefs();
  prefs.setInt(std::string(quorvale::keys::kGhost), 1);
  const auto file = replay::bestRunPath(prefs.path().parent_path(), 1, 1);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << c.bytes;
  ASSERT_TRUE(session.world().scenes().loadNow("Mission1").empty());
  for (int i = 0; i < 20; ++i) session.frame();
  const auto* ghost = session.world().findComponent<quorvale::GhostCar>(true);
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->run(), nullptr);
  EXPECT_EQ(ghost->ghostNode(), nullptr);
  EXPECT_NE(ghost->absence().find(c.absence), std::string::npos) << ghost->absence();
  EXPECT_EQ(std::filesystem::exists(file), !c.setAside);
}

std::string otherVersion() {
  std::string bytes = replay::encode(standingRun(0));
  bytes[4] = static_cast<char>(replay::kFormatVersion + 1);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableRuns,
    ::testing::Values(Unusable{"OtherVehicleSet", replay::encode(standingRun(0x1234u)),
                               "another vehicle set", false},
                      Unusable{"OtherVersion", otherVersion(), "not replayed", false},
                      Unusable{"CutShort", replay::encode(standingRun(0)).substr(0, 12), "damaged",
                               true},
                      Unusable{"Empty", "", "damaged", true}),
    [](const ::testing::TestParamInfo<Unusable>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace qv::levels
