/*
 * Feeds a chase camera made-up car poses, speeds and frame times and checks where it stands and
 * looks. A camera's first update takes up its target at once; later ones start from where it was
 * left, so the tests of easing begin with a priming update. Speed goes in through setCarSpeed and
 * acts in the updates that follow. Passing nullptr for the world leaves scenery out; the scenery
 * cases pass a real world and the car's body, then compare with a camera that had neither.
 */
#include "platform/vehicle/chase_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "car_lot.h"

namespace qv::vehicle {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Works from the forward direction flattened to the ground, so a pitched car keeps the full
// distance. At the origin facing +Z, distance 6 and height 2.5 give (0, 2.5, -6). The car must not
// point straight up or down, as there would be nothing to normalise.
glm::vec3 expectedChase(const physics::Pose& car, float distance, float height) {
  const glm::vec3 f = car.transformVector({0, 0, 1});
  return car.position - glm::normalize(glm::vec3(f.x, 0, f.z)) * distance + glm::vec3(0, height, 0);
}

// Degrees from +Z towards +X. Callers pass the negated camera position: for a camera at (-6, 2.5,
// 0), behind a car facing +X, that gives 90.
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
  // This NaN and the negative height are both refused, so the 10 and 4 set before stay in force.
  camera.setDistance(std::nanf(""));
  camera.setHeight(-1.0f);
  const CameraPose pose = camera.update(car, kFrame, nullptr);
  EXPECT_LT(glm::length(pose.position - glm::vec3(0, 4, -10)), 1e-4f);
}

// A car at the origin facing +Z with a tall rear spoiler right on the line to the camera: its
// own body must not push the camera in.
physics::BodyId addCar(physics::World& world) {
  physics::BodyDesc carDesc;
  carDesc.colliders.resize(2);
  carDesc.colliders[0].size = {1.8f, 0.9f, 4.2f};
  carDesc.colliders[0].local.position = {0, 0.7f, 0};
  carDesc.colliders[1].size = {1.8f, 0.3f, 0.6f};
  carDesc.colliders[1].local.position = {0, 1.6f, -2.5f};
  return world.addBody(carDesc);
}

struct SceneryCase {
  const char* name;
  CameraView view;
  glm::vec3 boxCentre;  // no box when its size is zero
  glm::vec3 boxSize;
  bool pulledIn;
};

class CameraScenery : public ::testing::TestWithParam<SceneryCase> {};

TEST_P(CameraScenery, NeverInsideItPulledInAlongTheLineToTheCar) {
  const SceneryCase& c = GetParam();
  physics::World world;
  testing::addGround(world);
  const physics::BodyId car = addCar(world);
  if (c.boxSize.x > 0.0f) {
    // The name decides the body type: a case with "Crate" in it gets a loose 5 kg box, so renaming
    // one changes what it tests. The world is never stepped, so a crate placed in the air stays
    // there.
    const bool loose = std::string_view(c.name).find("Crate") != std::string_view::npos;
    testing::addBox(world, c.boxCentre, c.boxSize, "box",
                    loose ? physics::BodyType::dynamic : physics::BodyType::fixed,
                    loose ? 5.0f : 0.0f);
  }
  ChaseCamera open;
  open.setView(c.view);
  const CameraPose free = open.update(physics::Pose{}, kFrame, nullptr);
  ChaseCamera camera;
  camera.setView(c.view);
  const CameraPose pose = camera.update(physics::Pose{}, kFrame, &world, car);

  // The car is left out because a camera pulled in close may end up within its shape: the wall at
  // the bumper starts at z = -2.4, the spoiler already at -2.2.
  physics::QueryFilter others;
  others.ignore = car;
  // A tenth less than the clearance, so that a camera stopped exactly at it doesn't count as
  // touching.
  EXPECT_FALSE(world.sphereOverlap(pose.position, camera.settings().clearance * 0.9f, others))
      << "the camera at " << pose.position.x << ", " << pose.position.y << ", " << pose.position.z
      << " touches the scenery";
  const float moved = glm::length(pose.position - free.position);
  if (c.pulledIn) {
    EXPECT_GT(moved, 0.2f);
    // On the line from over the roof to where the view wants it.
    const glm::vec3 from(0, camera.settings().clearFrom, 0);
    const glm::vec3 line = glm::normalize(free.position - from);
    EXPECT_GT(glm::dot(glm::normalize(pose.position - from), line), 0.999f);
  } else {
    EXPECT_LT(moved, 1e-4f);
  }
  // It still looks where the view looks.
  EXPECT_LT(glm::length(pose.lookAt - free.lookAt), 1e-4f);
}

// Chase wants the camera at z = -6 and 2.5 m up. The far wall's front face is at -9, out of reach;
// the near one's is at -4, between camera and car. The crate beside the line starts at x = 2.5,
// and the deck's underside is at 5.3 m against 19.8 m for the high roof.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraScenery,
    ::testing::Values(
        SceneryCase{"OpenLot", CameraView::chase, {}, {}, false},
        SceneryCase{"WallFarBehind", CameraView::chase, {0, 3, -9.5f}, {20, 6, 1}, false},
        SceneryCase{"WallBehind", CameraView::chase, {0, 3, -4.5f}, {20, 6, 1}, true},
        SceneryCase{"WallAtTheBumper", CameraView::chase, {0, 3, -2.9f}, {20, 6, 1}, true},
        SceneryCase{"HedgeBehind", CameraView::chase, {0, 1.25f, -5.0f}, {8, 2.5f, 1.5f}, true},
        SceneryCase{"CrateOnTheLine", CameraView::chase, {0, 2.2f, -3.5f}, {1, 1, 1}, true},
        SceneryCase{"CrateBesideTheLine", CameraView::chase, {3, 0.5f, -3.5f}, {1, 1, 1}, false},
        SceneryCase{"DeckOverhead", CameraView::topDown, {0, 5.5f, 0}, {30, 0.4f, 30}, true},
        SceneryCase{"HighRoofOverhead", CameraView::topDown, {0, 20, 0}, {30, 0.4f, 30}, false},
        SceneryCase{
            "KerbBehindTheBumper", CameraView::lowRear, {0, 0.6f, -4.0f}, {6, 1.2f, 0.4f}, true}),
    testing::ByName());

TEST(ChaseCamera, NextViewCyclesChaseTopDownLowRear) {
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
  EXPECT_EQ(camera.view(), CameraView::lowRear);
  // A new view applies in full at the next update, with no easing from the old one.
  pose = camera.update(car, kFrame, nullptr);
  // Behind the rear bumper at about its height, looking ahead over the car.
  EXPECT_NEAR(pose.position.x, -camera.settings().lowRearDistance, 1e-4f);
  EXPECT_NEAR(pose.position.y, camera.settings().lowRearHeight, 1e-4f);
  EXPECT_GT(pose.forward().x, 0.99f);
  camera.nextView();
  EXPECT_EQ(camera.view(), CameraView::chase);
}

// The car stands at the origin facing +Z and moves at each speed for 1.5 s in turn.
struct ReverseCase {
  const char* name;
  std::vector<float> kmh;
  bool looksBack;
};

class LookBack : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(LookBack, WhileReversingTheChaseViewLooksBack) {
  ChaseCamera camera;
  camera.update(physics::Pose{}, kFrame, nullptr);
  CameraPose pose;
  for (const float kmh : GetParam().kmh) {
    for (int i = 0; i < 90; ++i) {
      camera.setCarSpeed(kmh);
      pose = camera.update(physics::Pose{}, kFrame, nullptr);
    }
  }
  // The sign folds both outcomes into one set of checks: looking back, the camera stands at z =
  // +distance and faces -Z.
  const float ahead = GetParam().looksBack ? -1.0f : 1.0f;
  EXPECT_NEAR(camera.lookBack(), GetParam().looksBack ? 1.0f : 0.0f, 1e-6f);
  EXPECT_NEAR(pose.position.z, -ahead * camera.distance(), 1e-3f);
  EXPECT_GT(pose.forward().z * ahead, 0.9f);
}

// Small speeds leave the view on whatever side it has: -1.5 alone doesn't start the look-back, and
// 0, 1.5 and -0.5 after -5 don't end it. In these cases it takes -5 to start it and 5 to end it.
INSTANTIATE_TEST_SUITE_P(
    Table, LookBack,
    ::testing::Values(ReverseCase{"Forward", {8}, false}, ReverseCase{"Reversing", {-5}, true},
                      ReverseCase{"ForwardAgain", {-5, 5}, false},
                      ReverseCase{"CreepingBackwardsStaysAhead", {-1.5f}, false},
                      ReverseCase{"StoppingAfterReversingStaysBack", {-5, 0, 1.5f, -0.5f}, true}),
    testing::ByName());

TEST(ChaseCamera, TheLookBackSwingsRoundSmoothlyAndNotOnARockingCar) {
  ChaseCamera camera;
  camera.update(physics::Pose{}, kFrame, nullptr);
  // Rocking at a standstill: speeds either side of zero never move the camera.
  const CameraPose still = camera.update(physics::Pose{}, kFrame, nullptr);
  for (int i = 0; i < 120; ++i) {
    camera.setCarSpeed(i % 2 == 0 ? 1.2f : -1.2f);
    const CameraPose pose = camera.update(physics::Pose{}, kFrame, nullptr);
    ASSERT_LT(glm::length(pose.position - still.position), 1e-5f) << "frame " << i;
  }
  // Reversing: round the side, never through the car, in small steps.
  camera.setCarSpeed(-6.0f);
  glm::vec3 last = still.position;
  float widest = 0.0f;
  const int frames = static_cast<int>(camera.settings().swingSeconds / kFrame) + 2;
  for (int i = 0; i < frames; ++i) {
    const CameraPose pose = camera.update(physics::Pose{}, kFrame, nullptr);
    // Half a circle of 6 m radius is 18.8 m, so steps below 0.6 m need at least 32 frames.
    EXPECT_LT(glm::distance(pose.position, last), 0.6f) << "frame " << i;
    EXPECT_NEAR(glm::length(glm::vec2(pose.position.x, pose.position.z)), camera.distance(), 1e-3f);
    widest = std::max(widest, std::abs(pose.position.x));
    last = pose.position;
  }
  // Only passing the side brings x near the full distance. A step under 0.6 m turns the camera by
  // less than 6 degrees, so some frame lands close enough.
  EXPECT_GT(widest, camera.distance() * 0.99f);
  EXPECT_GT(last.z, camera.distance() * 0.99f) << "in front of the car, looking back";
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
  // One real frame must turn the camera noticeably, while a jump to the full 90 degrees would
  // break the upper bound.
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
  // Both loops cover 0.5 s. Closing a fixed share per frame would fail here: a tenth per frame
  // leaves 0.9^30 = 4 % of the turn in one and 0.9^15 = 21 % in the other.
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
  // Turns forward to +Y, so its flattened part is zero and gives no heading; plainly normalising
  // it would yield NaN.
  car.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  for (int v = 0; v < 3; ++v) {
    const CameraPose pose = camera.update(car, kFrame, nullptr);
    // One NaN or infinity makes the sum non-finite, so a single check covers the components added.
    EXPECT_TRUE(std::isfinite(pose.position.x + pose.position.y + pose.position.z));
    EXPECT_TRUE(std::isfinite(pose.rotation.w + pose.rotation.x + pose.rotation.y));
    camera.nextView();
  }
}

}  // namespace
}  // namespace qv::vehicle
