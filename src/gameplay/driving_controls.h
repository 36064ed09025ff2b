#pragma once
// DrivingControls: the on-screen driving pad. Every frame it reads the stored steering mode,
// sets the vehicle package's two steering flags from it, lays the pad out for that mode,
// collects what its controls are pressed and hands it to every player-driven vehicle.
//
// It reads "Controls" as the settings dialog stores it: 1 buttons, 2 tilt, 3 steering wheel,
// anything else leaves the flags as they are (see steering_mode.h); its mode buttons,
// ChangeController(0 | 1 | 2), choose buttons, tilt, wheel and store 1, 2, 3. The layout per
// mode:
//   wheel    the wheel shows (the brake back at its starting place), left, right and the tilt
//            hint hide
//   tilt     the tilt hint (ref_Tilt) shows and the brake moves to (160, 105) on the canvas
//            (see pad_placement.h); the wheel, left and right hide
//   buttons  the wheel and the tilt hint hide; the buttons' group, left and right show, the
//            brake back at its starting place
// On desktops the keys press the controls on show: Left/Right the buttons or turn the wheel,
// Q/E tilt.
// Inputs: gas, brake, handbrake from their buttons (a missing button reads 0), steer =
// right - left + wheel + tilt x the package's tilt sensitivity (tilt only in tilt mode; a
// missing wheel keeps its last value), boost = the boost button x 2.5 within 1..2.5, so a
// released boost drives at 1. Vehicles that cannot be controlled or that the computer drives
// keep their own inputs.
//
// With any controller type but "mobile" the pad hides its controls and switches itself off
// before its first frame. It works while the game is frozen: nothing here uses frame time.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gameplay/gameplay_access.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene
namespace qv::vehicle {
class PadButton;
class SteeringWheel;
class VehicleController;
class VehicleSettings;
}  // namespace qv::vehicle

namespace quorvale {

class DrivingControls : public qv::scene::Component {
 public:
  static constexpr float kBoostScale = 2.5f;
  static constexpr float kBoostMin = 1.0f;
  static constexpr float kBoostMax = 2.5f;
  static constexpr glm::vec3 kTiltBrakePoint{160.0f, 105.0f, 0.0f};

 private:
  qv::scene::Ref<qv::vehicle::VehicleSettings> vehicleSettings_;

 public:
  std::vector<qv::scene::Ref<qv::vehicle::VehicleController>> carControllers;
  qv::scene::Ref<qv::vehicle::PadButton> gasButton;
  qv::scene::Ref<qv::vehicle::PadButton> brakeButton;
  qv::scene::Ref<qv::vehicle::PadButton> leftButton;
  qv::scene::Ref<qv::vehicle::PadButton> rightButton;
  qv::scene::Ref<qv::vehicle::SteeringWheel> steeringWheel;
  qv::scene::Ref<qv::vehicle::PadButton> handbrakeButton;
  qv::scene::Ref<qv::vehicle::PadButton> NOSButton;
  qv::scene::Ref<qv::scene::Node> gearButton;

 private:
  float gasInput = 0.0f;
  float brakeInput = 0.0f;
  float leftInput = 0.0f;
  float rightInput = 0.0f;
  float steeringWheelInput = 0.0f;
  float handbrakeInput = 0.0f;
  float NOSInput = 1.0f;
  float gyroInput = 0.0f;

 public:
  qv::scene::Ref<qv::scene::Node> ref_steering;  // no operation uses it
  qv::scene::Ref<qv::scene::Node> ref_Tilt;      // the tilt hint, shown in tilt mode
  qv::scene::Ref<qv::scene::Node> ref_Buttons;   // the left and right buttons' group

 private:
  glm::vec3 orgBrakeButtonPos{0.0f};
  std::int32_t controls = 0;

 public:
  DrivingControls();

  void ChangeController(std::int32_t index);
  void ChangeCamera();

  // The amounts handed to the vehicles in the last frame.
  struct Amounts {
    float gas, brake, left, right, wheel, handbrake, boost, tilt;
  };
  [[nodiscard]] Amounts amounts() const;
  [[nodiscard]] const glm::vec3& brakeStart() const { return orgBrakeButtonPos; }

  static void registerType(qv::scene::TypeRegistry& registry);

  void onEnabled() override;
  void onDisabled() override;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  qv::vehicle::VehicleSettings& vehicleSettings();
  void findCarControllers();
  void hidePad();
  void applyStoredMode();
  void layOutForWheel();
  void layOutForTilt();
  void layOutForButtons();
  void readAmounts();
  void driveVehicles() const;
  void brakeBackToStart();
  void brakeToTiltPlace();
  qv::scene::Node* requirePadNode(qv::scene::Component* control, const char* field);

  int spawnSubscription_ = 0;
  std::optional<glm::vec2> brakeLayoutStart_;  // its layout offset when the level started
  SetupWarnings warnings_;
};

}  // namespace quorvale
