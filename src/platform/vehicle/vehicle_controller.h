#pragma once
// VehicleController: a car in the scene. Its node is the car: the node's pose is the spot on
// the ground under the chassis centre, and after each physics tick the car's pose is written
// back to it. Moving the node from code (a level placing the car at its start) puts the car
// there standing still, wheels straight, at the next tick.
//
//   {"type": "VehicleController", "handling": {"mass": 1300, "engineForce": 5500},
//    "wheels": ["Wheels/FL", "Wheels/FR", "Wheels/RL", "Wheels/RR"],
//    "brakeLights": "Lights/Brake", "reverseLights": "Lights/Reverse",
//    "canBeControlled": true, "drivenByComputer": false}
//
// - Inputs (gas, brake 0..1, steer -1..1, handbrake 0..1, boost 1..2.5) hold until changed;
//   the game's driving controls write them every frame. An uncontrollable car ignores them.
// - With the keyboard controller type (VehicleSettings) the player's car reads the keys and
//   the gamepad itself each frame.
// - Wheel nodes (front left, front right, rear left, rear right) take the wheel's pose with
//   its spin and steering, axle along their X; the light nodes are shown while the lights are on.
// - The chassis is watched: trigger stays and exits and collision enters go to every enabled
//   component of this node (the parking judge) with the other collider's tag. Colliders on
//   the node or below it are left out: the car's chassis is a box of handling.chassisSize.
// - It plays its own sounds (engine, collision thump, tyre squeal) on the audio device.
// - Being shown while not driven by the computer raises PlayerVehicleSpawned.

#include <array>
#include <memory>
#include <vector>

#include "platform/physics/physics_client.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/pad_ease.h"
#include "platform/vehicle/vehicle_audio.h"
#include "platform/vehicle/vehicle_spec.h"

namespace qv::scene {
class Node;
class TypeRegistry;
}  // namespace qv::scene

namespace qv::vehicle {

class VehicleController : public scene::Component, public physics::PhysicsClient {
 public:
  VehicleSpec handling;  // how the car drives: mass, engine, top speed, steering, grip, wheels
  // Mount points in the chassis frame when the layout is not wheelbase and track (4 or none).
  std::vector<glm::vec3> wheelPositions;
  std::vector<scene::Ref<scene::Node>> wheels;
  scene::Ref<scene::Node> brakeLights;
  scene::Ref<scene::Node> reverseLights;
  VehicleSounds sounds;
  PadEasing keyEasing{0.25f, 0.15f};  // keyboard controller type only
  // Metres the chase camera rises above its usual place for this car: a tall van lifts the
  // view over its roof, the way a driver sits higher in it.
  float cameraLift = 0.0f;

  VehicleController();
  ~VehicleController() override;

  // The five inputs, each clamped to its range.
  void setInput(const DriveInput& input);
  [[nodiscard]] const DriveInput& input() const { return input_; }
  void setGas(float v);
  void setBrake(float v);
  void setSteer(float v);
  void setHandbrake(float v);
  void setBoost(float v);
  [[nodiscard]] float gas() const { return input_.gas; }
  [[nodiscard]] float brake() const { return input_.brake; }
  [[nodiscard]] float steer() const { return input_.steer; }
  [[nodiscard]] float handbrake() const { return input_.handbrake; }
  [[nodiscard]] float boost() const { return input_.boost; }

  // The car's per-tick input tap (CarController::setInputTap), kept across physics re-attaches.
  void setInputTap(CarController::InputTap tap);

  [[nodiscard]] bool canBeControlled() const { return canBeControlled_; }
  void setCanBeControlled(bool can);
  [[nodiscard]] bool drivenByComputer() const { return drivenByComputer_; }
  void setDrivenByComputer(bool computer);
  // Controllable and not driven by the computer: the player's car.
  [[nodiscard]] bool acceptsPlayerInput() const { return canBeControlled_ && !drivenByComputer_; }

  // What the car drives with: `handling` with `wheelPositions` as its wheel mounts when four
  // are given. Known while the car is hidden too.
  [[nodiscard]] VehicleSpec effectiveHandling() const;

  // The car in the physics world; null while the node is hidden or there is no physics.
  [[nodiscard]] CarController* car() { return car_.get(); }
  [[nodiscard]] const CarController* car() const { return car_.get(); }
  [[nodiscard]] float speedKmh() const { return car_ ? car_->speedKmh() : 0.0f; }
  // The ground pose between the last two ticks, for rendering and cameras.
  [[nodiscard]] physics::Pose interpolatedPose() const;
  // Where each tyre (front left, front right, rear left, rear right) meets the ground, in the
  // world: under its mount at the car's pose after the last tick, or the node's pose while the
  // car has no physics. A parking judge compares them with the painted lines.
  [[nodiscard]] std::array<glm::vec3, kWheelCount> wheelGroundPoints() const;
  // Grows each time the car is put somewhere by code, so followers can jump with it.
  [[nodiscard]] int placements() const { return placements_; }
  [[nodiscard]] const VehicleAudio& audio() const { return audio_; }

  static void registerType(scene::TypeRegistry& registry);

  void onEnabled() override;
  void onDisabled() override;
  void onFrame() override;
  void onCollisionEnter(const scene::Contact& contact) override;

  void attachPhysics(physics::World& world) override;
  void detachPhysics() override;
  void beforePhysicsTick() override;
  void afterPhysicsTick() override;
  [[nodiscard]] std::optional<physics::Pose> interpolatedPose(float alpha) const override;

 private:
  void readKeys();
  void placeWheels();
  void showLights();
  [[nodiscard]] float alpha() const;

  std::unique_ptr<CarController> car_;
  DriveInput input_;
  CarController::InputTap tap_;
  DriveInput keys_;  // eased key state, keyboard controller type
  bool canBeControlled_ = true;
  bool drivenByComputer_ = false;
  physics::Pose lastPose_;  // the node's pose as last written or taken in
  int placements_ = 0;
  VehicleAudio audio_;
};

}  // namespace qv::vehicle
