#pragma once
// ChangeCamera: the camera button. Each press moves the vehicle package's chase camera to the
// next of three distance-and-height presets (1, 2, 0, 1, ... from the scene's own setting,
// which stays until the first press). It also keeps the speed gauge image white.
//
// DummyCam: cycles three camera nodes of the scene, one shown at a time (0 at the start, then
// 1, 2, 0, ...). Nodes past the third are hidden and never shown.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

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

struct ChaseCameraPreset {
  float distance;  // behind the vehicle, scene units
  float height;    // above it
};

inline constexpr std::array<ChaseCameraPreset, 3> kChaseCameraPresets{{
    {2.8f, 2.09f},
    {0.48f, 3.97f},
    {0.31f, 1.24f},
}};

// The preset after `index`: 0 once the index is 2 or more, otherwise the next one.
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
