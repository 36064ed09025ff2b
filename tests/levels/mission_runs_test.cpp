// Every level of the three missions, played to the end by the autopilot in the real scene:
// it must park inside the countdown with fewer than four hurdle hits, see the level-complete
// panel with the bay's lines green under the car and be paid the level's reward; the camera,
// through all its views, never looks out from inside a collider.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>

#include "level_table.h"
#include "levelgen/mission_files.h"
#include "mission_drive.h"
#include "shipped_plans.h"

namespace qv::levels {
namespace {

// The coins each level pays, by level number (the parking judge's reward table).
constexpr std::array<int, 20> kReward{190, 205, 325, 305, 350, 320, 350, 300, 370, 490,
                                      330, 450, 400, 370, 450, 410, 500, 550, 600, 630};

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

class MissionRuns : public ::testing::TestWithParam<LevelRun> {};

TEST_P(MissionRuns, AutopilotParksInTime) {
  const LevelRun run = GetParam();
  const levelgen::MissionPlan& p = shippedPlan(run.mission);
  ASSERT_GE(p.levels.size(), static_cast<std::size_t>(run.level));
  const levelgen::LevelPlan& level = p.levels[static_cast<std::size_t>(run.level - 1)];
  const float countdown = kCountdownSeconds[static_cast<std::size_t>(run.level - 1)];

  const DriveOutcome o = driveMissionLevel(run.mission, level, countdown + 4.0f);
  ASSERT_TRUE(o.error.empty()) << o.error;
  RecordProperty("parked_at", fmt::format("{:.2f}", o.parkedAt));
  RecordProperty("hurdle_hits", o.hurdleHits);
  RecordProperty("health", fmt::format("{:.2f}", o.health));
  RecordProperty("in_bay", fmt::format("across {:.2f} m, along {:.2f} m, {:.1f} deg",
                                       o.offsetAcross, o.offsetAlong, o.skewDeg));
  EXPECT_TRUE(o.completePanel) << "no level-complete panel; route finished: " << o.routeDone;
  EXPECT_FALSE(o.failedPanel);
  EXPECT_GT(o.parkedAt, 0.0f);
  EXPECT_LT(o.parkedAt, countdown);
  EXPECT_LT(o.hurdleHits, 4);
  EXPECT_GT(o.health, 0.6f) << "a careful drive does not wreck the car";
  EXPECT_EQ(o.cameraInsideFrames, 0) << o.cameraInside;
  EXPECT_EQ(o.coinsAfter - o.coinsBefore, kReward[static_cast<std::size_t>(run.level - 1)]);
  EXPECT_TRUE(o.linesLit) << "the car parked but the bay's lines are not green";
  EXPECT_LT(std::abs(o.offsetAcross), 0.6f);
  EXPECT_LT(o.skewDeg, 15.0f);

  // The recorded run, fed to the car in a fresh scene, ends where the live run ended.
  ASSERT_FALSE(o.recording.ticks.empty()) << "the run was not recorded";
  EXPECT_TRUE(o.bestRunKept) << "the run was not kept as the level's best";
  EXPECT_TRUE(o.recording.info.completed);
  EXPECT_GE(o.recording.info.stars, 1) << "a completed run is kept with its stars";
  const ReplayOutcome replayed = replayInFreshScene(o.recording, countdown + 4.0f);
  ASSERT_TRUE(replayed.error.empty()) << replayed.error;
  ASSERT_TRUE(replayed.endPosition.has_value()) << "the replay never reached its last tick";
  EXPECT_LT(glm::distance(*replayed.endPosition, o.recording.info.endPosition), 0.001f)
      << fmt::format("live run ended at ({:.4f}, {:.4f}), the replay at ({:.4f}, {:.4f})",
                     o.recording.info.endPosition.x, o.recording.info.endPosition.z,
                     replayed.endPosition->x, replayed.endPosition->z);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, MissionRuns, ::testing::ValuesIn(allRuns()),
                         [](const ::testing::TestParamInfo<LevelRun>& p) {
                           return fmt::format("Mission{}Level{}", p.param.mission, p.param.level);
                         });

}  // namespace
}  // namespace qv::levels
