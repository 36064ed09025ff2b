#pragma once
// The player's (or a computer's) car: Bullet's raycast car on a physics World, with pedal
// rules for parking, speed caps, speed-dependent steering, a handbrake that slides the tail
// and a parked assist that keeps a standing car from creeping.
//
// The controller applies its inputs in a pre-tick hook of the World, so set inputs any time
// between ticks. Destroy controllers before their World.
//
// Car poses (constructor, reset, pose) sit on the ground under the chassis centre, so a
// level's start point is simply a spot on the road; chassisPose() is the body itself.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/physics/world.h"
#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/drive_logic.h"
#include "platform/vehicle/vehicle_spec.h"

class btRaycastVehicle;

namespace qv::vehicle {

class WheelRaycaster;

class CarController {
 public:
  // An invalid car description is logged and replaced by the standard car.
  CarController(physics::World& world, const VehicleSpec& spec, const physics::Pose& pose,
                const std::string& tag = "car", std::uint64_t userId = 0);
  ~CarController();
  CarController(const CarController&) = delete;
  CarController& operator=(const CarController&) = delete;

  // Inputs are clamped; they hold until changed.
  void setInput(const DriveInput& input);
  [[nodiscard]] const DriveInput& input() const { return input_; }
  // An uncontrollable car ignores its input (it coasts to a stop and stays parked).
  void setCanBeControlled(bool can) { canBeControlled_ = can; }
  [[nodiscard]] bool canBeControlled() const { return canBeControlled_; }
  void setDrivenByComputer(bool computer) { drivenByComputer_ = computer; }
  [[nodiscard]] bool drivenByComputer() const { return drivenByComputer_; }
  // Whether the game's driving controls should feed this car.
  [[nodiscard]] bool acceptsPlayerInput() const { return canBeControlled_ && !drivenByComputer_; }

  // Called at each tick with the input the car is about to apply (already neutral for an
  // uncontrollable car); it may change it. A run's recorder quantises and keeps it, a replay
  // puts the recorded one in its place.
  using InputTap = std::function<void(DriveInput&)>;
  void setInputTap(InputTap tap) { tap_ = std::move(tap); }

  // Standing still at `pose`, wheels straight, inputs released, in forward gear.
  void reset(const physics::Pose& pose);

  [[nodiscard]] physics::BodyId chassis() const { return chassis_; }
  [[nodiscard]] const VehicleSpec& spec() const { return spec_; }
  [[nodiscard]] physics::Pose pose() const;
  [[nodiscard]] physics::Pose interpolatedPose(float alpha) const;
  [[nodiscard]] physics::Pose chassisPose() const;
  [[nodiscard]] float speedKmh() const;  // signed: negative while rolling backward
  [[nodiscard]] Gear gear() const { return gear_; }
  [[nodiscard]] float steeringDeg() const;  // positive: wheels turned right
  // Wheel visual pose in the world, between the last two ticks (spin and steering included).
  [[nodiscard]] physics::Pose wheelPose(int wheel, float alpha) const;
  [[nodiscard]] bool wheelOnGround(int wheel) const;
  [[nodiscard]] int wheelsOnGround() const;
  [[nodiscard]] bool brakeLightsOn() const { return brakeLights_; }
  [[nodiscard]] bool reverseLightsOn() const { return gear_ == Gear::reverse; }
  [[nodiscard]] bool parked() const { return parked_; }
  // 0 (tyres gripping) .. 1 (sliding hard), for tyre squeal.
  [[nodiscard]] float slipAmount() const;
  // Hardest hit of the last tick, for the collision thump.
  [[nodiscard]] physics::Impact lastImpact() const;

 private:
  struct WheelSnapshot {
    float suspension = 0.0f;
    float steering = 0.0f;
    float spin = 0.0f;
  };

  void build(const std::string& tag, std::uint64_t userId, const physics::Pose& pose);
  void preTick();
  void applyDrive(const DriveInput& in, const DriveCommand& cmd, float speedKmh);
  void holdParked();
  [[nodiscard]] WheelSnapshot currentWheel(int wheel) const;
  [[nodiscard]] glm::vec3 forward() const;

  physics::World& world_;
  VehicleSpec spec_;
  physics::BodyId chassis_;
  std::unique_ptr<WheelRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  physics::World::HookId hook_ = 0;

  DriveInput input_;
  InputTap tap_;
  bool canBeControlled_ = true;
  bool drivenByComputer_ = false;
  Gear gear_ = Gear::forward;
  float steering_ = 0.0f;  // radians, Bullet's sign (positive turns toward +X, the left)
  bool brakeLights_ = false;
  bool parked_ = false;
  bool rearLocked_ = false;
  std::array<WheelSnapshot, kWheelCount> previous_{};
  std::array<float, kWheelCount> previousBulletSpin_{};
};

}  // namespace qv::vehicle
