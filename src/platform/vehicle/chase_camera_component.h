#pragma once
// The chase camera in the scene (registered as "ChaseCamera"): follows a car's interpolated
// pose at the writable distance and height, swings behind it with yaw-only smoothing on
// unscaled time (it settles while the game is paused), looks back while the car reverses and
// is kept out of the scenery (chase_camera.h). Each
// late frame it moves its own node to the camera: the node's +Z looks where the camera looks,
// so a render camera on the same node draws from it; viewMatrix() and fieldOfView serve a
// renderer that asks the camera directly.
//
//   {"type": "ChaseCamera", "settings": {"distance": 2.8, "height": 2.09}, "fieldOfView": 60}
//
// With no `target` it follows the player's car: the first enabled VehicleController not
// driven by the computer. NextView() cycles chase -> top-down -> low rear -> chase. Every view
// rises by the followed car's cameraLift.

#include <glm/mat4x4.hpp>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/vehicle/chase_camera.h"

namespace qv::scene {
class TypeRegistry;
class World;
}  // namespace qv::scene

namespace qv::vehicle {

class VehicleController;

class ChaseCameraComponent : public scene::Component {
 public:
  scene::Ref<VehicleController> target;
  ChaseCameraSettings settings;
  CameraView startView = CameraView::chase;
  float fieldOfView = 55.0f;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 400.0f;

  ChaseCameraComponent();
  ~ChaseCameraComponent() override;

  // Written values steer the camera from its next update (the next late frame).
  void setDistance(float distance) { camera_.setDistance(distance); }
  void setHeight(float height) { camera_.setHeight(height); }
  [[nodiscard]] float distance() const { return camera_.distance(); }
  [[nodiscard]] float height() const { return camera_.height(); }
  void NextView() { camera_.nextView(); }
  void setView(CameraView view) { camera_.setView(view); }
  [[nodiscard]] CameraView view() const { return camera_.view(); }

  [[nodiscard]] const CameraPose& pose() const { return pose_; }
  [[nodiscard]] glm::mat4 viewMatrix() const;
  [[nodiscard]] glm::mat4 projectionMatrix(float aspect) const;
  // The car followed at the last update (null: none found).
  [[nodiscard]] VehicleController* followed() const { return followed_.getIfAlive(); }

  // The world's camera: the enabled chase camera enabled last; null when there is none.
  static ChaseCameraComponent* current(const scene::World& world);

  static void registerType(scene::TypeRegistry& registry);

  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onLateFrame() override;

 private:
  VehicleController* findTarget();
  void moveNode();

  ChaseCamera camera_;
  CameraPose pose_;
  scene::Ref<VehicleController> followed_;
  int followedPlacements_ = -1;
};

}  // namespace qv::vehicle

namespace qv::scene {
template <>
struct EnumNames<vehicle::CameraView> {
  static constexpr std::array values{std::pair{"chase", vehicle::CameraView::chase},
                                     std::pair{"topDown", vehicle::CameraView::topDown},
                                     std::pair{"lowRear", vehicle::CameraView::lowRear}};
};
template <>
struct RecordFields<vehicle::ChaseCameraSettings> {
  static void describe(RecordBuilder<vehicle::ChaseCameraSettings>& b) {
    using S = vehicle::ChaseCameraSettings;
    b.field("distance", &S::distance)
        .field("height", &S::height)
        .field("lookHeight", &S::lookHeight)
        .field("yawSharpness", &S::yawSharpness)
        .field("swingSeconds", &S::swingSeconds)
        .field("reverseKmh", &S::reverseKmh)
        .field("topDownHeight", &S::topDownHeight)
        .field("lowRearDistance", &S::lowRearDistance)
        .field("lowRearHeight", &S::lowRearHeight)
        .field("lowRearLookAhead", &S::lowRearLookAhead)
        .field("lowRearLookHeight", &S::lowRearLookHeight)
        .field("clearFrom", &S::clearFrom)
        .field("clearance", &S::clearance)
        .field("recoverSharpness", &S::recoverSharpness);
  }
};
}  // namespace qv::scene
