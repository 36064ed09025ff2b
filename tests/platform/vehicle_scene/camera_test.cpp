// The chase camera component following the player's car.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/vehicle/chase_camera_component.h"
#include "vehicle_fixture.h"

namespace qv::vehicle {
namespace {

using testing::carNode;
using testing::groundNode;

class Camera : public testing::VehicleSceneTest {
 protected:
  void loadLot(const std::string& extraNodes = "") {
    load(R"({"nodes": [)" + carNode() + "," + groundNode() + extraNodes + R"(,
      {"name": "Cam", "components": [{"type": "ChaseCamera",
        "settings": {"distance": 6, "height": 2.5}}]}]})");
  }
  ChaseCameraComponent& cam() { return component<ChaseCameraComponent>("/Cam"); }
  // Camera height and flat distance behind the car's ground point.
  [[nodiscard]] glm::vec2 offsetFromCar() {
    const glm::vec3 car = component<VehicleController>("/Car").interpolatedPose().position;
    const glm::vec3 eye = cam().pose().position;
    return {std::hypot(eye.x - car.x, eye.z - car.z), eye.y - car.y};
  }
  // Heading of the camera's look direction about +Y (0 looks along +Z).
  [[nodiscard]] float cameraYaw() {
    const glm::vec3 f = cam().pose().forward();
    return std::atan2(f.x, f.z);
  }
};

TEST_F(Camera, DistanceAndHeightWrittenApplyFromTheNextFrame) {
  loadLot();
  frames(3);
  EXPECT_NEAR(offsetFromCar().x, 6.0f, 1e-3f);
  EXPECT_NEAR(offsetFromCar().y, 2.5f, 1e-3f);
  cam().setDistance(0.48f);
  cam().setHeight(3.97f);
  EXPECT_NEAR(offsetFromCar().x, 6.0f, 1e-3f);  // the pose of this frame stays
  frame();
  EXPECT_NEAR(offsetFromCar().x, 0.48f, 1e-3f);
  EXPECT_NEAR(offsetFromCar().y, 3.97f, 1e-3f);
  EXPECT_FLOAT_EQ(cam().distance(), 0.48f);
}

TEST_F(Camera, ATallCarLiftsTheViewAndTheWrittenHeightStays) {
  load(R"({"nodes": [)" + carNode("Car", R"(, "cameraLift": 0.4)") + "," + groundNode() + R"(,
      {"name": "Cam", "components": [{"type": "ChaseCamera",
        "settings": {"distance": 6, "height": 2.5}}]}]})");
  frames(3);
  EXPECT_NEAR(offsetFromCar().y, 2.9f, 1e-3f);
  EXPECT_FLOAT_EQ(cam().height(), 2.5f);
  cam().NextView();
  cam().NextView();  // low rear
  frame();
  const glm::vec3 car = component<VehicleController>("/Car").interpolatedPose().position;
  EXPECT_NEAR(cam().pose().position.y - car.y, cam().settings.lowRearHeight + 0.4f, 0.05f)
      << "the low view rises with the taller car too";
}

TEST_F(Camera, ItsNodeLooksWhereTheCameraLooksAndItIsTheWorldsCamera) {
  loadLot();
  frame();
  EXPECT_EQ(ChaseCameraComponent::current(world), &cam());
  EXPECT_EQ(cam().followed(), &component<VehicleController>("/Car"));
  scene::Node& n = node("/Cam");
  EXPECT_NEAR(glm::distance(n.position(), cam().pose().position), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(n.forward(), cam().pose().forward()), 1.0f, 1e-4f);
  const glm::vec4 lookAt = cam().viewMatrix() * glm::vec4(cam().pose().lookAt, 1.0f);
  EXPECT_NEAR(lookAt.x, 0.0f, 1e-3f);  // straight ahead in view space
  EXPECT_LT(lookAt.z, 0.0f);
  node("/Cam").setShown(false);
  EXPECT_EQ(ChaseCameraComponent::current(world), nullptr);
}

TEST_F(Camera, NextViewCyclesChaseTopDownLowRear) {
  loadLot();
  frame();
  const CameraView expected[] = {CameraView::topDown, CameraView::lowRear, CameraView::chase,
                                 CameraView::topDown};
  for (CameraView v : expected) {
    cam().NextView();
    frame();
    EXPECT_EQ(cam().view(), v);
  }
  // top-down: high above the car, looking down
  EXPECT_GT(offsetFromCar().y, 10.0f);
  EXPECT_LT(cam().pose().forward().y, -0.99f);
  cam().NextView();
  frame();
  // low rear: close behind the car, low, looking forward over it
  EXPECT_LT(cam().pose().position.z, -4.0f);
  EXPECT_LT(offsetFromCar().y, 1.5f);
  EXPECT_GT(cam().pose().forward().z, 0.99f);
}

TEST_F(Camera, ItSwingsBehindATurnedCarWhileTheGameIsPaused) {
  loadLot();
  frames(2);
  auto& car = component<VehicleController>("/Car");
  car.setSteer(1.0f);
  car.setGas(1.0f);
  frames(80);  // a right-hand curve: the camera lags behind the car's heading
  car.setGas(0.0f);
  // The camera follows the car as drawn: between the last two ticks.
  const glm::vec3 ahead = car.interpolatedPose().transformVector({0, 0, 1});
  const float heading = std::atan2(ahead.x, ahead.z);
  ASSERT_GT(std::abs(heading), 0.5f);
  const float lag = std::abs(std::remainder(cameraYaw() - heading, 2.0f * glm::pi<float>()));
  ASSERT_GT(lag, 0.05f);
  world.time().setTimeScale(0.0f);
  frames(150);
  const float settled = std::abs(std::remainder(cameraYaw() - heading, 2.0f * glm::pi<float>()));
  EXPECT_LT(settled, 1e-3f);
}

TEST_F(Camera, ItLooksBackWhileTheCarReverses) {
  loadLot();
  frames(2);
  auto& car = component<VehicleController>("/Car");
  car.setBrake(1.0f);  // held at a standstill: backwards
  frames(150);
  ASSERT_LT(car.speedKmh(), -3.0f);
  const glm::vec3 at = car.interpolatedPose().position;
  const glm::vec3 back = car.interpolatedPose().transformVector({0, 0, -1});
  // In front of the car, looking over it at where it is going.
  EXPECT_LT(glm::dot(cam().pose().position - at, back), -5.0f);
  EXPECT_GT(glm::dot(cam().pose().forward(), back), 0.9f);
}

TEST_F(Camera, AWallBehindTheCarPullsTheCameraIn) {
  loadLot(R"(, {"name": "Wall", "position": [0, 2, -3], "scale": [10, 4, 0.5],
                "components": [{"type": "Collider"}]})");
  frames(2);
  EXPECT_LT(offsetFromCar().x, 3.0f);
  EXPECT_GT(cam().pose().position.z, -2.75f);  // in front of the wall's face
}

}  // namespace
}  // namespace qv::vehicle
