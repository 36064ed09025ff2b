/*
 * Each frame runs a fixed chain: the stored mode sets the steering flags, the flags choose the
 * pad's layout, the controls are read into amounts, and the amounts go to the vehicles. The flags
 * live in the vehicle settings object, which other code can change as well, so they are read again
 * for every frame. The list of vehicles is built when the component is enabled and again when a
 * player's vehicle spawns. Controls are held by references that may be empty or dead, and each use
 * checks them.
 */
#include "gameplay/driving_controls.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/saved_state_keys.h"
#include "gameplay/pad_placement.h"
#include "gameplay/steering_mode.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/chase_camera_component.h"
#include "platform/vehicle/pad_button.h"
#include "platform/vehicle/player_vehicle_spawned.h"
#include "platform/vehicle/steering_wheel.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace quorvale {
namespace {

// Turns a missing button into 0, so readAmounts() needs no check of its own for each button.
float amountOf(const qv::scene::Ref<qv::vehicle::PadButton>& button) {
  const auto* b = button.getIfAlive();
  return b != nullptr ? b->input() : 0.0f;
}

qv::scene::Node* nodeOf(qv::scene::Component* control) {
  return control != nullptr ? &control->node() : nullptr;
}

bool nodeShown(qv::scene::Component* control) {
  return control != nullptr && control->node().shown();
}

}  // namespace

// A released boost is 1 rather than 0, so amounts() gives a sensible boost before the first frame
// has been read.
DrivingControls::DrivingControls() {
  NOSInput = kBoostMin;
}

// Fetches the settings again once the held reference has died. The result is dereferenced
// unchecked, so callers rely on fetch() giving a live object.
qv::vehicle::VehicleSettings& DrivingControls::vehicleSettings() {
  if (!vehicleSettings_.alive()) vehicleSettings_ = qv::vehicle::VehicleSettings::fetch(world());
  return *vehicleSettings_;
}

void DrivingControls::onEnabled() {
  // The callback holds a checked reference instead of a bare pointer, so a vehicle announced after
  // this component is gone does nothing. Vehicles driven by the computer cause no new search.
  spawnSubscription_ = qv::vehicle::PlayerVehicleSpawned::subscribe(
      [self = qv::scene::Ref<DrivingControls>(this)](qv::vehicle::VehicleController& vehicle) {
        DrivingControls* pad = self.getIfAlive();
        if (pad != nullptr && !vehicle.drivenByComputer()) pad->findCarControllers();
      });
  // Vehicles that were in the scene before the subscription will not be announced to it, so they
  // are looked up here.
  findCarControllers();
}

void DrivingControls::onDisabled() {
  qv::vehicle::PlayerVehicleSpawned::unsubscribe(spawnSubscription_);
  spawnSubscription_ = 0;
}

// The list is rebuilt from nothing, so repeated spawns add no duplicates. It also holds
// computer-driven vehicles; driveVehicles() sorts those out each frame, because who drives a car
// can change after the search.
void DrivingControls::findCarControllers() {
  carControllers.clear();
  for (auto* controller : world().findComponents<qv::vehicle::VehicleController>()) {
    carControllers.emplace_back(controller);
  }
}

void DrivingControls::onFirstFrame() {
  if (vehicleSettings().controllerType != qv::vehicle::ControllerType::mobile) {
    hidePad();
    setEnabled(false);
    return;
  }
  if (auto* brake = requirePadNode(brakeButton.getIfAlive(), "brakeButton")) {
    // The starting place has to be measured before the tilt layout moves the brake, as
    // brakeBackToStart() relies on it. The layout offset is kept besides the point and stays empty
    // when the brake has no RectTransform.
    orgBrakeButtonPos = padPoint(*brake, world());
    if (const auto* rt = brake->getComponent<qv::ui::RectTransform>()) {
      brakeLayoutStart_ = rt->position;
    }
  }
}

void DrivingControls::hidePad() {
  const std::array<qv::scene::Component*, 7> controls{
      gasButton.getIfAlive(),   leftButton.getIfAlive(),    rightButton.getIfAlive(),
      brakeButton.getIfAlive(), steeringWheel.getIfAlive(), handbrakeButton.getIfAlive(),
      NOSButton.getIfAlive()};
  for (qv::scene::Component* control : controls) {
    if (auto* node = nodeOf(control)) node->setShown(false);
  }
  // Handled apart from the array because gearButton refers to a node, not to a component.
  setShownIfAlive(gearButton, false);
}

void DrivingControls::onFrame() {
  // The flags must be set before a layout is chosen, and the amounts read before they are handed
  // on; otherwise a change of mode or a press would reach the cars a frame late.
  applyStoredMode();
  auto& settings = vehicleSettings();
  // These are separate tests on purpose of order: if both flags are set, the wheel's layout clears
  // the tilt flag, so the tilt test then fails and the wheel wins.
  if (settings.steerByWheel) layOutForWheel();
  if (settings.steerByTilt) layOutForTilt();
  if (!settings.steerByWheel && !settings.steerByTilt) layOutForButtons();
  readAmounts();
  driveVehicles();
}

void DrivingControls::applyStoredMode() {
  // With nothing stored this reads 0, which stands for no mode, and the flags keep their values.
  controls = prefsOf(*this).getInt(keys::kControls, 0);
  const std::optional<SteeringMode> mode = steeringModeFor(controls);
  // Every frame, so the stored mode wins over flags set elsewhere during the level.
  if (!mode) return;
  const SteeringFlags flags = steeringFlagsFor(*mode);
  auto& settings = vehicleSettings();
  settings.steerByTilt = flags.byTilt;
  settings.steerByWheel = flags.byWheel;
}

void DrivingControls::layOutForWheel() {
  auto& settings = vehicleSettings();
  if (settings.steerByTilt) settings.steerByTilt = false;
  // A hidden wheel marks the moment this mode begins, since the other two layouts hide it. The
  // brake is put back at that moment and not on every frame.
  if (auto* wheel = requirePadNode(steeringWheel.getIfAlive(), "steeringWheel");
      wheel != nullptr && !wheel->shown()) {
    wheel->setShown(true);
    brakeBackToStart();
  }
  for (auto* button : {leftButton.getIfAlive(), rightButton.getIfAlive()}) {
    if (nodeShown(button)) button->node().setShown(false);
  }
  setShownIfAlive(ref_Tilt, false);
}

void DrivingControls::layOutForTilt() {
  auto& settings = vehicleSettings();
  if (settings.steerByWheel) settings.steerByWheel = false;
  // Unlike the way back, this move is repeated on every frame of tilt mode, so the brake is placed
  // anew if something else has moved it.
  brakeToTiltPlace();
  const std::array<qv::scene::Component*, 3> steeringControls{
      steeringWheel.getIfAlive(), leftButton.getIfAlive(), rightButton.getIfAlive()};
  for (qv::scene::Component* control : steeringControls) {
    if (nodeShown(control)) control->node().setShown(false);
  }
  // The hint says how to steer now that no steering control is on the pad.
  setShownIfAlive(ref_Tilt, true);
}

void DrivingControls::layOutForButtons() {
  if (auto* wheel = steeringWheel.getIfAlive(); nodeShown(wheel)) wheel->node().setShown(false);
  setShownIfAlive(ref_Tilt, false);
  // The buttons' group may have been hidden for another mode (level setup, a mode button).
  setShownIfAlive(ref_Buttons, true);
  // The left button serves as the mark of entry here, as the wheel does in its own layout: both
  // other modes hide it, so finding it hidden means the brake may have to return. The right button
  // is shown on its own check and leaves the brake alone.
  if (auto* left = requirePadNode(leftButton.getIfAlive(), "leftButton");
      left != nullptr && !left->shown()) {
    brakeBackToStart();
    left->setShown(true);
  }
  if (auto* right = requirePadNode(rightButton.getIfAlive(), "rightButton");
      right != nullptr && !right->shown()) {
    right->setShown(true);
  }
}

void DrivingControls::brakeBackToStart() {
  auto* brake = requirePadNode(brakeButton.getIfAlive(), "brakeButton");
  if (brake == nullptr) return;
  // The layout offset it started with puts it back where the layout had it, also after the
  // window changed shape; without one, the point it was measured at.
  auto* rt = brake->getComponent<qv::ui::RectTransform>();
  if (rt != nullptr && brakeLayoutStart_) {
    rt->position = *brakeLayoutStart_;
  } else {
    movePadNode(*brake, orgBrakeButtonPos, world());
  }
}

void DrivingControls::brakeToTiltPlace() {
  if (auto* brake = requirePadNode(brakeButton.getIfAlive(), "brakeButton")) {
    movePadNode(*brake, kTiltBrakePoint, world());
  }
}

// Gives the control's node, or null after a warning that names the field, so callers can skip a
// missing control and carry on with the rest of the layout.
qv::scene::Node* DrivingControls::requirePadNode(qv::scene::Component* control, const char* field) {
  if (control == nullptr) warnings_.warn(*this, std::string(field) + " is not set");
  return nodeOf(control);
}

void DrivingControls::readAmounts() {
  gasInput = amountOf(gasButton);
  brakeInput = amountOf(brakeButton);
  leftInput = amountOf(leftButton);
  rightInput = amountOf(rightButton);
  if (const auto* wheel = steeringWheel.getIfAlive()) steeringWheelInput = wheel->value();
  const auto& settings = vehicleSettings();
  const auto* input = world().service<qv::input::Input>();
  // Tilt is 0 outside tilt mode, which lets driveVehicles() add up all steering sources without
  // asking for the mode.
  gyroInput = settings.steerByTilt && input != nullptr
                  ? input->acceleration().x * settings.tiltSensitivity
                  : 0.0f;
  handbrakeInput = amountOf(handbrakeButton);
  // A boost button at 0.6 gives 1.5; at 0.3 the product is 0.75 and is raised to 1.
  NOSInput = std::clamp(amountOf(NOSButton) * kBoostScale, kBoostMin, kBoostMax);
}

void DrivingControls::driveVehicles() const {
  // Opposite buttons cancel out: 1 - 1 is 0. The sum is not limited here, so a full right press
  // with the wheel at 0.5 passes on 1.5.
  const float steer = (rightInput - leftInput) + steeringWheelInput + gyroInput;
  for (const auto& ref : carControllers) {
    auto* car = ref.getIfAlive();
    // Checked every frame, as a listed car may have been destroyed or have changed hands since the
    // search.
    if (car == nullptr || !car->canBeControlled() || car->drivenByComputer()) continue;
    car->setGas(gasInput);
    car->setBrake(brakeInput);
    car->setSteer(steer);
    car->setHandbrake(handbrakeInput);
    car->setBoost(NOSInput);
  }
}

DrivingControls::Amounts DrivingControls::amounts() const {
  // The values are matched to the fields of Amounts by position, and all are floats, so a changed
  // order would still compile.
  return {gasInput,           brakeInput,     leftInput, rightInput,
          steeringWheelInput, handbrakeInput, NOSInput,  gyroInput};
}

// Stores the choice and leaves the flags alone; applyStoredMode() picks it up on its next run. An
// index without a mode changes nothing. The group of buttons is switched here because the wheel
// and tilt layouts hide the two buttons but not their group.
void DrivingControls::ChangeController(std::int32_t index) {
  const std::optional<SteeringMode> mode = padButtonSteeringMode(index);
  if (!mode) return;
  prefsOf(*this).setInt(keys::kControls, controlsFor(*mode));
  setShownIfAlive(ref_Buttons, *mode == SteeringMode::buttons);
}

void DrivingControls::ChangeCamera() {
  if (auto* camera = world().findComponent<qv::vehicle::ChaseCameraComponent>()) {
    camera->NextView();
  }
}

void DrivingControls::registerType(qv::scene::TypeRegistry& registry) {
  using D = DrivingControls;
  // carControllers is left out because it is found at run time and not set in the scene.
  registry.add<D>("DrivingControls")
      .field("gasButton", &D::gasButton)
      .field("brakeButton", &D::brakeButton)
      .field("leftButton", &D::leftButton)
      .field("rightButton", &D::rightButton)
      .field("steeringWheel", &D::steeringWheel)
      .field("handbrakeButton", &D::handbrakeButton)
      .field("NOSButton", &D::NOSButton)
      .field("gearButton", &D::gearButton)
      .field("ref_steering", &D::ref_steering)
      .field("ref_Tilt", &D::ref_Tilt)
      .field("ref_Buttons", &D::ref_Buttons)
      .operation("ChangeController", &D::ChangeController)
      .operation("ChangeCamera", &D::ChangeCamera);
}

}  // namespace quorvale
