#pragma once
// The camera that follows the car, as pure math: give it the car's (interpolated) pose and the
// unscaled frame time, get the camera pose. Smoothing runs on unscaled time so the camera still
// settles while the game is paused.
//
// Views cycle chase (behind and above) -> top-down (over the car, for lining up) -> low rear
// (close behind the bumper, at its height) -> chase. While the car reverses the chase view
// swings round to look back, and swings forward again once it drives ahead; between the two
// speeds that switch it, it holds, so a car rocking at a standstill does not shake it.
//
// Every view is kept out of the scenery: the camera is pulled in along the line from above the
// car's roof to where the view wants it, in front of the first collider on that line (triggers
// and the car itself are ignored). It moves back out gently once the way is clear again.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/collision_groups.h"
#include "platform/physics/pose.h"
#include "platform/physics/world.h"

namespace qv::vehicle {

enum class CameraView { chase, topDown, lowRear };

struct CameraPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks down its local -Z, +Y up
  glm::vec3 lookAt{0.0f};

  [[nodiscard]] glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
  [[nodiscard]] glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
};

struct ChaseCameraSettings {
  float distance = 6.0f;         // behind the car, m
  float height = 2.5f;           // above the car's ground point, m
  float lookHeight = 1.0f;       // the point looked at, above the car's ground point
  float yawSharpness = 4.0f;     // 1/s: how quickly the camera swings behind a turning car
  float swingSeconds = 1.0f;     // the swing round to look back, and forward again
  float reverseKmh = 2.0f;       // looks back below -reverseKmh, ahead again above +reverseKmh
  float topDownHeight = 18.0f;   // the whole bay in sight from 6 m away
  float lowRearDistance = 5.3f;  // behind the car's centre (a car is 4.2 to 4.4 m long)
  float lowRearHeight = 1.15f;
  float lowRearLookAhead = 9.0f;  // the point looked at, ahead of the car's centre
  float lowRearLookHeight = 0.8f;
  float clearFrom = 1.9f;         // where the line to the camera starts: over the car's roof
  float clearance = 0.3f;         // kept free around the camera (its near plane is 0.1 m)
  float recoverSharpness = 2.5f;  // 1/s: how quickly a pulled-in camera moves back out
  // What the camera keeps out of: everything solid but the car it follows.
  std::uint32_t obstacleGroups = physics::groups::kSolid;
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
  void setView(CameraView view);
  [[nodiscard]] CameraView view() const { return view_; }
  // The followed car's signed speed (negative backwards), for looking back while it reverses.
  void setCarSpeed(float kmh);
  // 0 looks ahead, 1 looks back; in between while swinging.
  [[nodiscard]] float lookBack() const { return swing_; }
  // The next update jumps straight to the view (after a reset or a teleport).
  void snap();

  // `world` (optional) keeps the camera out of the scenery; `ignore` is the car's own body.
  CameraPose update(const physics::Pose& target, float dtUnscaled, const physics::World* world,
                    physics::BodyId ignore = {});

 private:
  struct Aim {
    glm::vec3 eye;
    glm::vec3 lookAt;
    glm::vec3 up;
  };
  void follow(const physics::Pose& target, float dt);
  [[nodiscard]] Aim chase(const physics::Pose& target) const;
  [[nodiscard]] Aim topDown(const physics::Pose& target) const;
  [[nodiscard]] Aim lowRear(const physics::Pose& target) const;
  [[nodiscard]] glm::vec3 keepClear(const physics::Pose& target, const glm::vec3& eye, float dt,
                                    const physics::World& world, physics::BodyId ignore);

  ChaseCameraSettings settings_;
  CameraView view_ = CameraView::chase;
  float yaw_ = 0.0f;  // smoothed heading, radians about +Y (0 looks along +Z)
  bool hasYaw_ = false;
  bool reversing_ = false;
  float swing_ = 0.0f;  // towards 1 while reversing, towards 0 otherwise
  float reach_ = 1.0f;  // how far along the line to its view the camera is, 0..1
};

}  // namespace qv::vehicle
