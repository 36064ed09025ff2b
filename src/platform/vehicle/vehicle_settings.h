#pragma once
// The vehicle package's global settings: how the player steers and which controls drive the
// player's car. One per world, on a node that survives scene loads; the game fetches it and
// keeps the handle, and fetches again once the handle tests absent.
//
// controllerType
//   keyboard  the player's VehicleController reads the keys and the gamepad itself
//   mobile    the game's driving controls feed the car from the pad widgets; on desktops the
//             keys and the gamepad press those widgets (the default)
//   custom    neither: the game feeds the car its own way

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
class World;
}  // namespace qv::scene

namespace qv::vehicle {

enum class ControllerType { keyboard, mobile, custom };

class VehicleSettings : public scene::Component {
 public:
  bool steerByTilt = false;
  bool steerByWheel = false;
  float tiltSensitivity = 1.0f;  // steer per g of sideways tilt
  ControllerType controllerType = ControllerType::mobile;

  VehicleSettings();
  ~VehicleSettings() override;

  // The world's settings; made (on a node "-VehicleSettings" that survives loads) when there
  // are none.
  static scene::Ref<VehicleSettings> fetch(scene::World& world);
  // The world's settings, or null when there are none (nothing is made).
  static VehicleSettings* find(const scene::World& world);
  // The controller type in force: the settings' own, mobile when there are none.
  static ControllerType controllerTypeIn(const scene::World& world);

  void SetSteerByTilt(bool on) { steerByTilt = on; }
  void SetSteerByWheel(bool on) { steerByWheel = on; }
  void SetTiltSensitivity(float sensitivity);
  // "keyboard", "mobile" or "custom"; anything else is refused with a warning.
  void SetControllerType(std::string type);

  static void registerType(scene::TypeRegistry& registry);
};

}  // namespace qv::vehicle

namespace qv::scene {
template <>
struct EnumNames<vehicle::ControllerType> {
  static constexpr std::array values{std::pair{"keyboard", vehicle::ControllerType::keyboard},
                                     std::pair{"mobile", vehicle::ControllerType::mobile},
                                     std::pair{"custom", vehicle::ControllerType::custom}};
};
}  // namespace qv::scene
