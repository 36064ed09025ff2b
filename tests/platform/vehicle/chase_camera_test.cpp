#include "platform/vehicle/chase_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "car_lot.h"

namespace qv::vehicle {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

glm::vec3 expectedChase(const physics::Pose& car, float distance, float height) {
  const glm::vec3 f = car.transformVector({0, 0, 1});
  return car.position - glm::normalize(glm::vec3(f.x, 0, f.z)) * distance + glm::vec3(0, height, 0);
}

float headingOf(const glm::vec3& v) {
  return glm::degrees(std::atan2(v.x, v.z));
}

class ChaseHeadings : public ::testing::TestWithParam<float> {};

TEST_P(ChaseHeadings, SitsBehindAndAboveLookingAtTheCar) {
  const physics::Pose car = physics::Pose::yawed({3, 0.5f, -7}, GetParam());
  ChaseCamera camera;
  const CameraPose pose = camera.update(car, kFrame, nullptr);
  EXPECT_LT(glm::length(pose.position - expectedChase(car, camera.distance(), camera.height())),
            1e-4f);
  const glm::vec3 pivot = car.position + glm::vec3(0, camera.settings().lookHeight, 0);
  EXPECT_LT(glm::length(pose.forward() - glm::normalize(pivot - pose.position)), 1e-4f);
  EXPECT_GT(pose.up().y, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Headings, ChaseHeadings, ::testing::Values(0.0f, 90.0f, 180.0f, -135.0f));

TEST(ChaseCamera, NewDistanceAndHeightApplyOnTheNextUpdate) {
  ChaseCamera camera;
  const physics::Pose car;
  camera.update(car, kFrame, nullptr);
  camera.setDistance(10.0f);
  camera.setHeight(4.0f);
  camera.setDistance(std::nanf(""));
  camera.setHeight(-1.0f);
  const CameraPose pose = camera.update(car, kFrame, nullptr);
  EXPECT_LT(glm::length(pose.position - glm::vec3(0, 4, -10)), 1e-4f);
}

struct WallCase {
  const char* name;
  float wallZ;        // face of a wall behind a car at the origin facing +Z; 0: no wall
  float minDistance;  // from the look point
  float maxDistance;
};

class CameraWalls : public ::testing::TestWithParam<WallCase> {};

TEST_P(CameraWalls, PullInBeforeTheWall) {
  physics::World world;
  testing::addGround(world);
  // A car with a tall rear spoiler right on the line to the camera: its own body must not
  // push the camera in.
  physics::BodyDesc carDesc;
  carDesc.colliders.resize(2);
  carDesc.colliders[0].size = {1.8f, 0.9f, 4.2f};
  carDesc.colliders[0].local.position = {0, 0.7f, 0};
  carDesc.colliders[1].size = {1.8f, 0.3f, 0.6f};
  carDesc.colliders[1].local.position = {0, 1.6f, -2.5f};
  const physics::BodyId car = world.addBody(carDesc);
  if (GetParam().wallZ != 0.0f) {
    testing::addBox(world, {0, 3, GetParam().wallZ - 0.5f}, {20, 6, 1}, "wall");
  }
  // A loose box right behind the car does not shove the camera about.
  testing::addBox(world, {0, 1.8f, -3.5f}, {1, 1, 1}, "crate", physics::BodyType::dynamic, 5.0f);
  ChaseCamera camera;
  const CameraPose pose = camera.update(physics::Pose{}, kFrame, &world, car);
  const glm::vec3 pivot(0, camera.settings().lookHeight, 0);
  const float distance = glm::length(pose.position - pivot);
  EXPECT_GE(distance, GetParam().minDistance - 1e-3f);
  EXPECT_LE(distance, GetParam().maxDistance + 1e-3f);
  if (GetParam().wallZ != 0.0f && GetParam().minDistance > camera.settings().minDistance) {
    EXPECT_GT(pose.position.z, GetParam().wallZ);  // still on the car's side of the wall
  }
  EXPECT_LT(glm::length(pose.forward() - glm::normalize(pivot - pose.position)), 1e-4f);
}

// The full chase offset (6 behind, 2.5 up, look point 1 up) is sqrt(36 + 2.25) = 6.18 m.
INSTANTIATE_TEST_SUITE_P(Table, CameraWalls,
                         ::testing::Values(WallCase{"OpenLot", 0.0f, 6.18f, 6.19f},
                                           WallCase{"WallFarBehind", -9.0f, 6.18f, 6.19f},
                                           WallCase{"WallBehind", -4.0f, 3.5f, 4.0f},
                                           WallCase{"WallAtTheBumper", -1.0f, 1.5f, 1.5f}),
                         testing::ByName());

TEST(ChaseCamera, NextViewCyclesChaseTopDownBumper) {
  ChaseCamera camera;
  const physics::Pose car = physics::Pose::yawed({0, 0, 0}, 90);  // facing +X
  EXPECT_EQ(camera.view(), CameraView::chase);
  camera.nextView();
  EXPECT_EQ(camera.view(), CameraView::topDown);
  CameraPose pose = camera.update(car, kFrame, nullptr);
  EXPECT_NEAR(pose.position.y, camera.settings().topDownHeight, 1e-4f);
  EXPECT_NEAR(pose.forward().y, -1.0f, 1e-4f);
  EXPECT_NEAR(pose.up().x, 1.0f, 1e-3f);  // the car drives up the screen
  camera.nextView();
  EXPECT_EQ(camera.view(), CameraView::bumper);
  pose = camera.update(car, kFrame, nullptr);
  EXPECT_NEAR(pose.position.x, camera.settings().bumperForward, 1e-4f);
  EXPECT_NEAR(pose.forward().x, 1.0f, 1e-4f);
  camera.nextView();
  EXPECT_EQ(camera.view(), CameraView::chase);
}

TEST(ChaseCamera, SwingsBehindATurnedCarOnUnscaledTimeOnly) {
  ChaseCamera camera;
  camera.update(physics::Pose{}, kFrame, nullptr);
  const physics::Pose turned = physics::Pose::yawed({0, 0, 0}, 90);
  // Frames without time (nothing passes the camera a scaled 0 here) leave it where it was.
  CameraPose pose = camera.update(turned, 0.0f, nullptr);
  EXPECT_NEAR(headingOf(-pose.position), 0.0f, 1e-3f);
  // Paused game, real frames: the camera still settles.
  pose = camera.update(turned, kFrame, nullptr);
  const float afterOneFrame = headingOf(-pose.position);
  EXPECT_GT(afterOneFrame, 1.0f);
  EXPECT_LT(afterOneFrame, 10.0f);
  for (int i = 0; i < 180; ++i) pose = camera.update(turned, kFrame, nullptr);
  EXPECT_NEAR(headingOf(-pose.position), 90.0f, 0.5f);
}

TEST(ChaseCamera, SmoothingDoesNotDependOnFrameRate) {
  const physics::Pose turned = physics::Pose::yawed({0, 0, 0}, 120);
  ChaseCamera fast;
  ChaseCamera slow;
  fast.update(physics::Pose{}, kFrame, nullptr);
  slow.update(physics::Pose{}, kFrame, nullptr);
  CameraPose a;
  CameraPose b;
  for (int i = 0; i < 30; ++i) a = fast.update(turned, 1.0f / 60.0f, nullptr);
  for (int i = 0; i < 15; ++i) b = slow.update(turned, 1.0f / 30.0f, nullptr);
  EXPECT_LT(glm::length(a.position - b.position), 1e-3f);
  EXPECT_GT(glm::length(a.position - expectedChase(turned, 6, 2.5f)), 0.5f);  // not yet there
  fast.snap();
  a = fast.update(turned, kFrame, nullptr);
  EXPECT_LT(glm::length(a.position - expectedChase(turned, 6, 2.5f)), 1e-4f);
}

TEST(ChaseCamera, CarPointingStraightUpGivesAFinitePose) {
  ChaseCamera camera;
  physics::Pose car;
  car.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  for (int v = 0; v < 3; ++v) {
    const CameraPose pose = camera.update(car, kFrame, nullptr);
    EXPECT_TRUE(std::isfinite(pose.position.x + pose.position.y + pose.position.z));
    EXPECT_TRUE(std::isfinite(pose.rotation.w + pose.rotation.x + pose.rotation.y));
    camera.nextView();
  }
}

}  // namespace
}  // namespace qv::vehicle
