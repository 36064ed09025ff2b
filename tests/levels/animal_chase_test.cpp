// The stray dog of the downtown lot: standing still until its flag is set, then running over
// the real navigation mesh to its destination node.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "gameplay/guides.h"
#include "mission_drive.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace qv::levels {
namespace {

constexpr int kMission = 1;
constexpr int kLevel = 18;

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

  const glm::vec3 home = dog->position();
  for (int i = 0; i < 50; ++i) session.frame();
  EXPECT_LT(flatDistance(dog->position(), home), 0.05f) << "no chase before the flag is set";

  const float before = flatDistance(home, destination->position());
  chase->SetEnemyNear(true);
  for (int i = 0; i < 250; ++i) session.frame();
  EXPECT_LT(flatDistance(dog->position(), destination->position()), 1.0f)
      << "from " << before << " m away";
}

}  // namespace
}  // namespace qv::levels
