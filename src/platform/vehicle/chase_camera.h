#pragma once
// The camera that follows the car, as pure math: give it the car's (interpolated) pose and the
// unscaled frame time, get the camera pose. Smoothing runs on unscaled time so the camera still
// settles while the game is paused.
//
// Views cycle chase (behind and above) -> top-down -> bumper -> chase.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/collision_groups.h"
#include "platform/physics/pose.h"
#include "platform/physics/world.h"

namespace qv::vehicle {

enum class CameraView { chase, topDown, bumper };

struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks down its local -Z, +Y up
  glm::vec3 lookAt{0.0f};

  [[nodiscard]] glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
  [[nodiscard]] glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
};

struct ChaseCameraSettings {
  float distance = 6.0f;      // behind the car, m
  float height = 2.5f;        // above the car's ground point, m
  float lookHeight = 1.0f;    // the point looked at, above the car's ground point
  float minDistance = 1.5f;   // closest a wall may push the camera to the look point
  float wallMargin = 0.25f;   // kept between the camera and the wall it stopped at
  float yawSharpness = 4.0f;  // 1/s: how quickly the camera swings behind a turning car
  float topDownHeight = 18.0f;
  float bumperHeight = 1.0f;
  float bumperForward = 2.2f;  // from the car's centre to just ahead of the bumper
  // What pulls the camera in: walls and kerbs, not loose boxes or other cars.
  std::uint32_t obstacleGroups = physics::groups::kStatic;
};

class ChaseCamera {
 public:
  ChaseCamera() = default;
  explicit ChaseCamera(const ChaseCameraSettings& settings) : settings_(settings) {}

  // Non-finite or negative values are ignored; both apply from the next update.
  void setDistance(float distance);
  void setHeight(float height);
  [[nodiscard]] float distance() const { return settings_.distance; }
  [[nodiscard]] float height() const { return settings_.height; }
  [[nodiscard]] const ChaseCameraSettings& settings() const { return settings_; }

  void nextView();
  void setView(CameraView view) { view_ = view; }
  [[nodiscard]] CameraView view() const { return view_; }
  // The next update jumps straight behind the target (after a reset or a teleport).
  void snap() { hasYaw_ = false; }

  // `world` (optional) keeps the chase view out of walls; `ignore` is the car's own body.
  CameraPose update(const physics::Pose& target, float dtUnscaled, const physics::World* world,
                    physics::BodyId ignore = {});

 private:
  [[nodiscard]] CameraPose chase(const physics::Pose& target, const physics::World* world,
                                 physics::BodyId ignore) const;
  [[nodiscard]] CameraPose topDown(const physics::Pose& target) const;
  [[nodiscard]] static CameraPose bumper(const physics::Pose& target, const ChaseCameraSettings& s);

  ChaseCameraSettings settings_;
  CameraView view_ = CameraView::chase;
  float yaw_ = 0.0f;  // smoothed heading, radians about +Y (0 looks along +Z)
  bool hasYaw_ = false;
};

}  // namespace qv::vehicle
