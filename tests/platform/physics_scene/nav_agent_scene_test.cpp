// The navigation agent walking a scene built from its static colliders.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/nav_agent_component.h"
#include "platform/nav/navigation_system.h"
#include "platform/nav/register_nav_components.h"
#include "scene_fixture.h"

namespace qv::nav {
namespace {

class NavScene : public physics::testing::SceneTest {
 protected:
  // The frames here take microseconds: wait for the walkable ground as headless runs do.
  NavScene() {
    registerNavComponents(registry);
    navigation.setWaitForBuilds(true);
  }

  // A 30 x 30 m lot with a wall across the straight line from the animal to its goal.
  void loadLot(const std::string& agentJson) {
    load(R"({"nodes": [
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [30, 1, 30],
       "components": [{"type": "Collider"}]},
      {"name": "Wall", "position": [0, 1, 0], "scale": [0.4, 2, 8],
       "components": [{"type": "Collider"}]},
      {"name": "Bay", "position": [0, 1, 9], "components": [{"type": "Collider",
       "isTrigger": true, "size": [4, 2, 4]}]},
      {"name": "Dog", "position": [-6, 0, 0], "components": [)" +
         agentJson + R"(]}]})");
  }

  NavigationSystem navigation{world};
};

bool inWall(const glm::vec3& p) {
  return std::abs(p.x) < 0.2f + 0.2f && std::abs(p.z) < 4.2f;
}

TEST_F(NavScene, TheAgentWalksRoundTheWallToItsDestination) {
  loadLot(R"({"type": "NavAgent", "speed": 3, "stoppingDistance": 0.1})");
  auto& agent = component<NavAgentComponent>("/Dog");
  scene::Node& dog = node("/Dog");
  const glm::vec3 goal{6.0f, 0.0f, 0.0f};
  int intrusions = 0;
  for (int i = 0; i < 60 * 12 && !agent.arrived(); ++i) {
    agent.SetDestination(goal);  // every frame, as a chasing animal does
    world.frame(1.0f / 60.0f);
    if (inWall(dog.position())) ++intrusions;
  }
  EXPECT_TRUE(agent.arrived());
  EXPECT_EQ(intrusions, 0);
  EXPECT_LT(std::hypot(dog.position().x - goal.x, dog.position().z - goal.z), 0.2f);
  EXPECT_NEAR(dog.position().y, 0.0f, 0.15f);
  EXPECT_LE(agent.agent().planCount(), 2u);
  EXPECT_EQ(navigation.buildCount(), 1);
  // The bay is a trigger: not an obstacle and not ground.
  EXPECT_TRUE(navigation.mesh().isReachable({0, 0, 6}, {0, 0, 12}));
}

TEST_F(NavScene, APausedGameHoldsTheAgentAndAMovedNodeStartsFromWhereItWasPut) {
  loadLot(R"({"type": "NavAgent", "speed": 3})");
  auto& agent = component<NavAgentComponent>("/Dog");
  scene::Node& dog = node("/Dog");
  agent.SetDestination({-6.0f, 0.0f, 10.0f});
  world.time().setTimeScale(0.0f);
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
  EXPECT_EQ(dog.position(), glm::vec3(-6.0f, 0.0f, 0.0f));
  world.time().setTimeScale(1.0f);
  dog.setPosition({-6.0f, 0.0f, 9.0f});
  for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);
  EXPECT_TRUE(agent.arrived());
  EXPECT_NEAR(dog.position().z, 10.0f, 0.2f);
}

TEST_F(NavScene, WithoutStaticCollidersThereIsNoGroundAndNoMove) {
  load(R"({"nodes": [{"name": "Dog", "components": [{"type": "NavAgent"}]}]})");
  component<NavAgentComponent>("/Dog").SetDestination({3, 0, 0});
  for (int i = 0; i < 10; ++i) world.frame(1.0f / 60.0f);
  EXPECT_EQ(node("/Dog").position(), glm::vec3(0.0f));
  EXPECT_FALSE(navigation.mesh().ready());
  EXPECT_TRUE(logs.contains("no static colliders"));
}

}  // namespace
}  // namespace qv::nav
