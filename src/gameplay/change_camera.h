#pragma once
// ChangeCamera: the camera button. Each press moves the vehicle package's chase camera to the
// next of its three views: 0 the chase view the scene sets up (behind and above), 1 top-down
// over the car for lining up, 2 low behind the rear bumper; after 2 comes 0 again. (Distance
// and height presets alone could not give these: close in, they put the camera over the roof or
// inside the body.) It also keeps the speed gauge image white.
//
// DummyCam: cycles three camera nodes of the scene, one shown at a time (0 at the start, then
// 1, 2, 0, ...). Nodes past the third are hidden and never shown.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/vehicle/chase_camera.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::ui {
class Image;
}
namespace qv::vehicle {
class ChaseCameraComponent;
}

namespace quorvale {

inline constexpr std::array<qv::vehicle::CameraView, 3> kCameraViews{
    qv::vehicle::CameraView::chase, qv::vehicle::CameraView::topDown,
    qv::vehicle::CameraView::lowRear};

// The index after `index`: 0 once the index is 2 or more, otherwise the next one.
std::int32_t nextCameraIndex(std::int32_t index);

class ChangeCamera : public qv::scene::Component {
 private:
  qv::scene::Ref<qv::vehicle::ChaseCameraComponent> chaseCamera_;  // found when created

 public:
  std::int32_t camIndex = 0;
  qv::scene::Ref<qv::ui::Image> kmhImage;  // the speed gauge

  void CameraChange();
  // The chase camera found when the component was created; null when the scene has none.
  [[nodiscard]] qv::vehicle::ChaseCameraComponent* chaseCamera() const;

  static void registerType(qv::scene::TypeRegistry& registry);

  void onCreated() override;
  void onFirstFrame() override;
  void onFrame() override;
};

class DummyCam : public qv::scene::Component {
 public:
  std::vector<qv::scene::Ref<qv::scene::Node>> Cams;
  std::int32_t camIndex = 0;

  void ChangeDCam();

  static void registerType(qv::scene::TypeRegistry& registry);
  void onFirstFrame() override;

 private:
  void showOnly(std::int32_t index);
};

}  // namespace quorvale
