// Poses between nodes and bodies: write-back, interpolation, nodes moved by code.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/scene_manager.h"
#include "scene_fixture.h"

namespace qv::physics {
namespace {

using testing::groundNode;

// Adds one standard scene to the fixture: a crate above the ground whose body type the test picks.
class Motion : public testing::SceneTest {
 protected:
  // The body type is pasted into the JSON, so it must be a name the loader knows, or load throws.
  // The 1 m crate starts with its centre at y = 3, which leaves 2.5 m to fall until it rests at y
  // = 0.5.
  void loadWithCrate(const std::string& bodyType) {
    load(R"({"nodes": [)" + groundNode() + R"(,
      {"name": "Crate", "position": [0, 3, 0], "components": [
        {"type": "Rigidbody", "bodyType": ")" +
         bodyType + R"(", "mass": 10}, {"type": "Collider", "size": [1, 1, 1]}]}]})");
  }
};

TEST_F(Motion, ADynamicBodyFallsAndItsNodeHoldsTheLatestTickPose) {
  loadWithCrate("dynamic");
  scene::Node& crate = node("/Crate");
  ticks(10);
  const BodyId id = physics.bodyOf(crate);
  const Pose body = physics.physicsWorld().pose(id);
  EXPECT_LT(crate.position().y, 3.0f);
  // Exact equality is intended: the node gets the pose of the latest tick itself, not a blended
  // one.
  EXPECT_EQ(crate.position(), body.position);
  ticks(150);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);  // resting on the ground
}

// After 21 ticks the crate is still in free fall, so the heights of the last two ticks differ and
// the drawn one can lie strictly between them. Interpolation is read through interpolatedPose.
TEST_F(Motion, InterpolatedPoseLiesBetweenTheLastTwoTicks) {
  loadWithCrate("dynamic");
  scene::Node& crate = node("/Crate");
  ticks(20);
  const float before = crate.position().y;
  ticks(1);
  const float after = crate.position().y;
  // Half a tick of time moves the drawn pose on without stepping the physics, so the last two
  // ticks are still those measured above.
  world.frame(World::kTickSeconds * 0.5f);  // half a tick: none due
  const auto drawn = physics.interpolatedPose(crate);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_LT(drawn->position.y, before);
  EXPECT_GT(drawn->position.y, after);
  EXPECT_FALSE(physics.interpolatedPose(node("/Ground")).has_value());  // static: not driven
}

// stopsAtOnce selects which speed limit the test applies after the move.
struct MovedCase {
  const char* name;
  const char* bodyType;
  bool stopsAtOnce;  // a teleport clears the velocity; a kinematic move carries one
};

class MovedByCode : public Motion, public ::testing::WithParamInterface<MovedCase> {};

// The node is moved between ticks and the next tick must bring the body there. Height is not
// compared, since a dynamic crate falls a little within that tick.
TEST_P(MovedByCode, TheBodyFollowsTheNode) {
  loadWithCrate(GetParam().bodyType);
  scene::Node& crate = node("/Crate");
  // These ticks give the dynamic crate a falling speed of about 1 m/s, well over the 0.3 limit
  // below, so the test would notice if the teleport kept the old velocity.
  ticks(5);
  crate.setPosition({20.0f, 1.0f, -4.0f});
  crate.setRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
  ticks(1);
  const BodyId id = physics.bodyOf(crate);
  const Pose p = physics.physicsWorld().pose(id);
  EXPECT_NEAR(p.position.x, 20.0f, 0.05f);
  EXPECT_NEAR(p.position.z, -4.0f, 0.05f);
  EXPECT_NEAR(glm::angle(p.rotation), 0.5f, 1e-3f);
  const float speed = glm::length(physics.physicsWorld().linearVelocity(id));
  if (GetParam().stopsAtOnce) {
    EXPECT_LT(speed, 0.3f);  // one tick of gravity at most
  } else {
    EXPECT_GT(speed, 100.0f);  // 20 m in one tick
  }
}

const MovedCase kMovedCases[] = {
    {"Static", "static", true},
    {"Dynamic", "dynamic", true},
    {"Kinematic", "kinematic", false},
};
INSTANTIATE_TEST_SUITE_P(BodyTypes, MovedByCode, ::testing::ValuesIn(kMovedCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The pusher advances 0.04 m before each tick, from x = -3 to x = 1, so its front face ends at
// 1.5. The small steps matter: a kinematic move gets its velocity from the distance covered in the
// tick, here 2 m/s.
TEST_F(Motion, AKinematicBodyPushesADynamicOneOutOfItsWay) {
  load(R"({"nodes": [)" + groundNode() + R"(,
    {"name": "Pusher", "position": [-3, 0.5, 0], "components": [
      {"type": "Rigidbody", "bodyType": "kinematic"}, {"type": "Collider", "size": [1, 1, 3]}]},
    {"name": "Box", "position": [0, 0.5, 0], "components": [
      {"type": "Rigidbody", "mass": 5}, {"type": "Collider"}]}]})");
  scene::Node& pusher = node("/Pusher");
  for (int i = 1; i <= 100; ++i) {
    pusher.setPosition({-3.0f + 0.04f * static_cast<float>(i), 0.5f, 0.0f});  // 2 m/s
    ticks(1);
  }
  EXPECT_GT(node("/Box").position().x, 1.0f);
}

// No tick runs between teleport and the ray, so the hit shows that the body moved during the call.
// The 1 m crate centred at z = 8 has its near face at 7.5.
TEST_F(Motion, TeleportMovesTheBodyAtOnce) {
  loadWithCrate("static");
  scene::Node& crate = node("/Crate");
  crate.setPosition({0.0f, 0.5f, 8.0f});
  physics.teleport(crate);
  const auto hit = physics.physicsWorld().raycast({0, 0.5f, 0}, {0, 0.5f, 20});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.z, 7.5f, 1e-3f);
}

// Keeper survives the load and Ground comes from the new scene, which makes the 2 bodies expected
// at the end. The ticks before the load make the tick count nonzero, so reading 0 afterwards means
// a new world.
TEST_F(Motion, EachSceneLoadStartsAFreshWorldAndRebuildsSurvivors) {
  // The process id in the name keeps test processes running side by side out of each other's
  // directory.
  const auto root =
      std::filesystem::temp_directory_path() / ("qv_physics_scene_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  { std::ofstream(root / "scenes/Lot.json") << R"({"nodes": [)" << groundNode() << R"(]})"; }
  world.scenes().setAssetRoot(root);
  scene::Node& keeper = world.createNode("Keeper");
  keeper.addComponent<Collider>();
  keeper.setPosition({0.0f, 5.0f, 0.0f});
  keeper.markSurvivesLoads();
  ticks(3);
  const int generation = physics.worldGeneration();
  // loadNow returns the problems it found, so an empty result means the scene was loaded.
  ASSERT_TRUE(world.scenes().loadNow("Lot").empty());
  EXPECT_EQ(physics.worldGeneration(), generation + 1);
  EXPECT_EQ(physics.physicsWorld().tickCount(), 0u);
  EXPECT_TRUE(physics.bodyOf(keeper).valid());
  EXPECT_TRUE(physics.bodyOf(node("/Ground")).valid());
  EXPECT_EQ(physics.bodyCount(), 2u);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace qv::physics
