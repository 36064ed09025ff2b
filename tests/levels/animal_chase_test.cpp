// The stray dog of each mission's level 18: standing still until its flag is set, then running
// over the real navigation mesh to its destination node; the car driving into the zone by the
// lot sets the flag.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "gameplay/guides.h"
#include "level_table.h"
#include "mission_drive.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "shipped_plans.h"

namespace qv::levels {
namespace {

// Used only by the first test; the second takes its mission from the test parameter.
constexpr int kMission = 1;
constexpr int kLevel = 18;

// Measures over the ground only, dropping y, so a difference in height between the two nodes
// doesn't count: (3, 5, 4) is 5 from the origin.
float flatDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

TEST(AnimalChase, WaitsUntilWokenThenRunsToItsDestination) {
  MissionSession session(kMission, kLevel);
  ASSERT_TRUE(session.error().empty()) << session.error();
  const std::string level = "/Levels/Level" + std::to_string(kLevel);
  scene::Node* dog = session.world().find(level + "/Animal");
  scene::Node* destination = session.world().find(level + "/AnimalDestination");
  ASSERT_NE(dog, nullptr);
  ASSERT_NE(destination, nullptr);
  auto* chase = dog->getComponent<quorvale::Animal_Enemy_Handler>();
  ASSERT_NE(chase, nullptr);

  // Copied before any frame runs, so it stays the starting point that later positions are compared
  // with.
  const glm::vec3 home = dog->position();
  for (int i = 0; i < 50; ++i) session.frame();
  EXPECT_LT(flatDistance(dog->position(), home), 0.05f) << "no chase before the flag is set";

  // Only for the failure message: it tells a dog that never moved from one that stopped short.
  const float before = flatDistance(home, destination->position());
  // Sets the flag by hand, so this test covers the run alone, with no car driven into the zone.
  chase->SetEnemyNear(true);
  for (int i = 0; i < 250; ++i) session.frame();
  EXPECT_LT(flatDistance(dog->position(), destination->position()), 1.0f)
      << "from " << before << " m away";
}

class AnimalWakes : public ::testing::TestWithParam<int> {};

TEST_P(AnimalWakes, WhenTheCarDrivesIntoItsZone) {
  const int mission = GetParam();
  // Plans are indexed from 0 and levels numbered from 1, so level 18 is entry 17; the countdown
  // below is looked up the same way.
  const levelgen::LevelPlan& level = shippedPlan(mission).levels.at(kLevel - 1);
  ASSERT_TRUE(level.animal.has_value());

  MissionSession session(mission, kLevel);
  ASSERT_TRUE(session.error().empty()) << session.error();
  const std::string path = "/Levels/Level" + std::to_string(kLevel);
  scene::Node* dog = session.world().find(path + "/Animal");
  scene::Node* destination = session.world().find(path + "/AnimalDestination");
  ASSERT_TRUE(dog && destination);
  const glm::vec3 home = dog->position();
  // The drive advances the session only through this callback, and the level's own countdown is
  // its time limit.
  const DriveOutcome o =
      driveLoadedLevel(session.world(), session.services(), level, kCountdownSeconds[kLevel - 1],
                       [&session] { session.frame(); });
  ASSERT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.completePanel);
  // Nothing in this test sets the flag, so finding it set means the drive did.
  EXPECT_TRUE(dog->getComponent<quorvale::Animal_Enemy_Handler>()->isEnemy_Near_to_Player);
  // Checked along with the distance to the destination, so a dog that merely started near its goal
  // would not pass.
  EXPECT_GT(flatDistance(dog->position(), home), 2.0f) << "the dog ran";
  EXPECT_LT(flatDistance(dog->position(), destination->position()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(EachMission, AnimalWakes, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace qv::levels
