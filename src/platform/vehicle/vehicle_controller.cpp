/*
 * Keeps a scene node and a simulated car in step. Inputs, control flags and the tap are stored
 * here first and passed on when a car exists, so they outlive the car, which is built on attach
 * and dropped on detach. Before a tick, a node pose that differs from the last known one is taken
 * as a placement and resets the car; after the tick the car's pose goes back to the node and
 * becomes the last known one. Once a frame the keys may be eased into inputs, and the sounds
 * follow the car.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/input/input.h"
#include "platform/input/pad_keys.h"
#include "platform/log/log.h"
#include "platform/physics/body_assembly.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/node.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/vehicle/player_vehicle_spawned.h"
#include "platform/vehicle/vehicle_fields.h"
#include "platform/vehicle/vehicle_settings.h"

namespace qv::vehicle {
namespace {

// Exact comparison is enough because the last pose is read from the node itself: an untouched node
// gives the same numbers, and even a tiny move by code counts.
bool samePose(const physics::Pose& a, const physics::Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

// Boost as the driving controls pass it: the pressed amount times the top boost, never below 1.
float boostFor(float pressed) {
  // With a top boost of 2.5, half pressed gives 1.25, while 0.3 gives 0.75 and is raised to 1,
  // meaning no boost.
  return std::clamp(pressed * kMaxBoost, 1.0f, kMaxBoost);
}

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() = default;

void VehicleController::setInput(const DriveInput& input) {
  // The clamped copy is kept even without a car; attachPhysics hands it to the next one.
  input_ = clampInput(input);
  if (car_) car_->setInput(input_);
}

// Changes one value in a copy of the held input and sends the whole through setInput, so the other
// four stay and the clamping is in one place. The four setters below work the same way.
void VehicleController::setGas(float v) {
  DriveInput in = input_;
  in.gas = v;
  setInput(in);
}

void VehicleController::setBrake(float v) {
  DriveInput in = input_;
  in.brake = v;
  setInput(in);
}

void VehicleController::setSteer(float v) {
  DriveInput in = input_;
  in.steer = v;
  setInput(in);
}

void VehicleController::setHandbrake(float v) {
  DriveInput in = input_;
  in.handbrake = v;
  setInput(in);
}

void VehicleController::setBoost(float v) {
  DriveInput in = input_;
  in.boost = v;
  setInput(in);
}

void VehicleController::setInputTap(CarController::InputTap tap) {
  tap_ = std::move(tap);
  if (car_) car_->setInputTap(tap_);
}

void VehicleController::setCanBeControlled(bool can) {
  canBeControlled_ = can;
  if (car_) car_->setCanBeControlled(can);
}

void VehicleController::setDrivenByComputer(bool computer) {
  drivenByComputer_ = computer;
  if (car_) car_->setDrivenByComputer(computer);
}

// Returns a copy, so the authored `handling` is never altered. A list of any length other than 0
// or 4 is ignored with a warning.
VehicleSpec VehicleController::effectiveHandling() const {
  VehicleSpec s = handling;
  if (wheelPositions.size() == kWheelCount) {
    std::array<glm::vec3, kWheelCount> mounts{};
    std::copy(wheelPositions.begin(), wheelPositions.end(), mounts.begin());
    s.wheelPositions = mounts;
  } else if (!wheelPositions.empty()) {
    log::warningf("{}: {} wheel positions given, 4 needed; using wheelbase and track", describe(),
                  wheelPositions.size());
  }
  return s;
}

float VehicleController::alpha() const {
  const scene::World* w = attached() ? node().world() : nullptr;
  // Without a world there are no ticks to blend between, and 1 stands for the latest pose.
  return w ? w->time().fixedAlpha() : 1.0f;
}

physics::Pose VehicleController::interpolatedPose() const {
  if (car_) return car_->interpolatedPose(alpha());
  return physics::worldPoseOf(node());
}

std::array<glm::vec3, kWheelCount> VehicleController::wheelGroundPoints() const {
  const physics::Pose pose = car_ ? car_->pose() : physics::worldPoseOf(node());
  const auto mounts = car_ ? car_->spec().wheelMounts() : effectiveHandling().wheelMounts();
  std::array<glm::vec3, kWheelCount> points{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Height 0 in the car's frame is the ground, because the pose lies under the chassis; the
    // mount gives only the sideways and lengthwise offsets, which turn with the car.
    points[i] = pose.transformPoint({mounts[i].x, 0.0f, mounts[i].z});
  }
  return points;
}

std::optional<physics::Pose> VehicleController::interpolatedPose(float a) const {
  if (!car_) return std::nullopt;
  return car_->interpolatedPose(a);
}

void VehicleController::onEnabled() {
  scene::World& w = world();
  if (auto* system = w.service<physics::PhysicsSystem>()) {
    system->addClient(*this, node());
  } else {
    log::warningf("{}: no physics system; the car does not move", describe());
  }
  audio_.start(w.service<audio::AudioDevice>(), sounds);
  // Raised last, after the car was offered to physics and its sounds were started, so a listener
  // does not meet a half-enabled car.
  if (!drivenByComputer_) PlayerVehicleSpawned::raise(*this);
}

void VehicleController::onDisabled() {
  if (auto* system = world().service<physics::PhysicsSystem>()) system->removeClient(*this);
  // Does nothing if the car is already gone, so it can follow removeClient whether or not that
  // detached it.
  detachPhysics();
  audio_.stop();
}

void VehicleController::attachPhysics(physics::World& world) {
  car_.reset();
  // Taken before the first tick, so the starting pose is not mistaken for a placement and
  // `placements_` does not grow on attach.
  lastPose_ = physics::worldPoseOf(node());
  car_ = std::make_unique<CarController>(world, effectiveHandling(), lastPose_, node().tag(), id());
  // A new car knows nothing set earlier, so flags, inputs and tap are all handed over again here.
  // Any new state that must survive hiding the car needs a line here too.
  car_->setCanBeControlled(canBeControlled_);
  car_->setDrivenByComputer(drivenByComputer_);
  car_->setInput(input_);
  car_->setInputTap(tap_);
  // `this->` is needed because the parameter `world` hides the component's own world().
  if (auto* system = this->world().service<physics::PhysicsSystem>()) {
    system->addExternalBody(car_->chassis(), node(), true);
  }
}

void VehicleController::detachPhysics() {
  if (!car_) return;
  // Detaching can happen when the node has left its world, so both are checked before world() is
  // used.
  if (auto* system =
          attached() && node().world() ? world().service<physics::PhysicsSystem>() : nullptr) {
    // Must come before the reset below, while the chassis still exists to be named.
    system->removeExternalBody(car_->chassis());
  }
  car_.reset();
}

void VehicleController::beforePhysicsTick() {
  if (!car_) return;
  const physics::Pose now = physics::worldPoseOf(node());
  // World poses are compared, so moving a parent node also counts as placing the car. The new pose
  // is stored at once, so one move gives one reset and one placement.
  if (!samePose(now, lastPose_)) {
    car_->reset(now);
    lastPose_ = now;
    ++placements_;
  }
  car_->setInput(input_);
}

void VehicleController::afterPhysicsTick() {
  if (!car_) return;
  const physics::Pose p = car_->pose();
  scene::Node& self = node();
  self.setPosition(p.position);
  self.setRotation(p.rotation);
  // Read back from the node and not copied from `p`: rounding in the node's transform would
  // otherwise look like a move and reset the car every tick.
  lastPose_ = physics::worldPoseOf(self);
  // Comes after the body has moved, since wheel nodes below the car are carried along with it and
  // then need their own poses.
  placeWheels();
  showLights();
}

void VehicleController::placeWheels() {
  // Extra entries are ignored, and a short list or a dead reference just leaves those wheels
  // undrawn by the simulation.
  const std::size_t count = std::min<std::size_t>(wheels.size(), kWheelCount);
  for (std::size_t i = 0; i < count; ++i) {
    scene::Node* wheel = wheels[i].getIfAlive();
    if (!wheel) continue;
    const physics::Pose p = car_->wheelPose(static_cast<int>(i), 1.0f);
    wheel->setPosition(p.position);
    wheel->setRotation(p.rotation);
  }
}

void VehicleController::showLights() {
  if (scene::Node* n = brakeLights.getIfAlive()) n->setShown(car_->brakeLightsOn());
  if (scene::Node* n = reverseLights.getIfAlive()) n->setShown(car_->reverseLightsOn());
}

void VehicleController::onFrame() {
  // Keys come first so that the engine sound below uses this frame's pedals.
  readKeys();
  if (car_) {
    audio_.update(car_->speedKmh(), car_->spec().topSpeedForwardKmh,
                  std::max(input_.gas, input_.brake), car_->slipAmount());
  }
}

void VehicleController::readKeys() {
  // Each early return leaves `input_` as it was, so values written by other controls are not
  // overwritten with zeros.
  if (!acceptsPlayerInput()) return;
  scene::World& w = world();
  if (VehicleSettings::controllerTypeIn(w) != ControllerType::keyboard) return;
  const input::Input* device = w.service<input::Input>();
  if (!device) return;
  const input::PadAmounts pad = input::padAmounts(device->state());
  // Unscaled time keeps the easing at its usual pace when game time is slowed or stopped.
  const float dt = w.time().unscaledDeltaTime();
  keys_.gas = easeToward(keys_.gas, pad.gas, dt, keyEasing);
  keys_.brake = easeToward(keys_.brake, pad.brake, dt, keyEasing);
  keys_.handbrake = easeToward(keys_.handbrake, pad.handbrake, dt, keyEasing);
  keys_.boost = easeToward(keys_.boost, pad.boost, dt, keyEasing);
  // Left and right together cancel out; right plus a stick at 0.5 makes 1.5 and is cut to 1.
  const float steerTarget = std::clamp(pad.right - pad.left + pad.stickSteer, -1.0f, 1.0f);
  keys_.steer = easeToward(keys_.steer, steerTarget, dt, keyEasing);
  DriveInput in = keys_;
  // Only the copy gets the scaled boost. `keys_` keeps the pressed amount, from which the next
  // frame's easing goes on.
  in.boost = boostFor(keys_.boost);
  setInput(in);
}

void VehicleController::onCollisionEnter(const scene::Contact& contact) {
  audio_.thump(contact.impactSpeed);
}

void VehicleController::registerType(scene::TypeRegistry& registry) {
  // The two control flags are bound as plain fields, so loading them does not go through the
  // setters; attachPhysics passes them on. The operations do use the setters and reach a car that
  // is already driving.
  registry.add<VehicleController>("VehicleController")
      .field("handling", &VehicleController::handling)
      .field("wheelPositions", &VehicleController::wheelPositions)
      .field("wheels", &VehicleController::wheels)
      .field("brakeLights", &VehicleController::brakeLights)
      .field("reverseLights", &VehicleController::reverseLights)
      .field("canBeControlled", &VehicleController::canBeControlled_)
      .field("drivenByComputer", &VehicleController::drivenByComputer_)
      .field("sounds", &VehicleController::sounds)
      .field("keyEasing", &VehicleController::keyEasing)
      .field("cameraLift", &VehicleController::cameraLift)
      .operation("SetCanBeControlled", &VehicleController::setCanBeControlled)
      .operation("SetDrivenByComputer", &VehicleController::setDrivenByComputer);
}

}  // namespace qv::vehicle
