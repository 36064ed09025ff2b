/*
 * Runs a four-wheeled car as a Bullet raycast vehicle inside a physics World. Construction checks
 * the description, builds the body, the wheel raycaster and the vehicle, then registers preTick()
 * with the World. On each tick that hook saves the wheels' state, turns the held input into gear,
 * throttle and brake, steers, sets the forces of every wheel and last decides whether to hold the
 * car still. setInput() only stores a clamped input, so it acts at the next tick. Drawing blends
 * the saved wheel state with Bullet's current one. Callers' poses lie on the ground, and the rest
 * height converts between them and the chassis.
 */
#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/gtc/constants.hpp>

#include "platform/log/log.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/bullet_convert.h"
#include "platform/vehicle/wheel_raycaster.h"

namespace qv::vehicle {
namespace {

namespace bt = physics::bullet;

constexpr float kKmhPerMs = 3.6f;
constexpr float kTick = physics::World::kTickSeconds;
constexpr float kAngularHoldLimit = 0.3f;  // rad/s: faster than this the car is not parked

bool isFront(int wheel) {
  return wheel == kFrontLeft || wheel == kFrontRight;
}

bool isDriven(DriveWheels drive, int wheel) {
  switch (drive) {
    case DriveWheels::front:
      return isFront(wheel);
    case DriveWheels::rear:
      return !isFront(wheel);
    case DriveWheels::all:
      return true;
  }
  // Reached only with a value outside the enum; the car then counts as front driven, so two wheels
  // still get the engine.
  return isFront(wheel);
}

// Runs in the initializer list, so spec_ is already valid when build() reads it. A bad description
// is replaced as a whole; no field of it is kept.
VehicleSpec checkedSpec(const VehicleSpec& spec) {
  if (std::string error = validateVehicleSpec(spec); !error.empty()) {
    log::errorf("vehicle: bad car description ({}); using the standard car", error);
    return VehicleSpec{};
  }
  return spec;
}

btRaycastVehicle::btVehicleTuning tuningOf(const VehicleSpec& s) {
  btRaycastVehicle::btVehicleTuning t;
  t.m_suspensionStiffness = s.suspensionStiffness;
  t.m_suspensionCompression = s.suspensionCompression;
  t.m_suspensionDamping = s.suspensionDamping;
  // Bullet takes this one length in centimetres: a travel of 0.2 m becomes 20.
  t.m_maxSuspensionTravelCm = s.suspensionTravel * 100.0f;
  t.m_frictionSlip = s.frictionSlip;
  t.m_maxSuspensionForce = s.suspensionMaxForce;
  return t;
}

}  // namespace

CarController::CarController(physics::World& world, const VehicleSpec& spec,
                             const physics::Pose& pose, const std::string& tag,
                             std::uint64_t userId)
    : world_(world), spec_(checkedSpec(spec)) {
  build(tag, userId, pose);
}

// The hook captures `this` and the dynamics world holds a bare pointer to the vehicle, so both are
// withdrawn before the members are freed. The vehicle also refers to the chassis body, so the body
// goes last.
CarController::~CarController() {
  world_.removePreTickHook(hook_);
  bt::dynamicsWorld(world_).removeAction(vehicle_.get());
  world_.removeBody(chassis_);
}

void CarController::build(const std::string& tag, std::uint64_t userId, const physics::Pose& pose) {
  physics::BodyDesc desc;
  desc.type = physics::BodyType::dynamic;
  desc.mass = spec_.mass;
  desc.centerOfMass = spec_.centerOfMassOffset;
  physics::ColliderDesc box;
  box.size = spec_.chassisSize;
  box.friction = 0.3f;
  desc.colliders.push_back(box);
  desc.vehicle = true;
  desc.neverSleep = true;
  desc.reportImpacts = true;
  desc.tag = tag;
  desc.userId = userId;
  chassis_ = world_.addBody(desc);

  // The vehicle keeps a bare pointer to the raycaster. raycaster_ is declared before vehicle_ in
  // the class, so it is destroyed after it; keep that order.
  raycaster_ = std::make_unique<WheelRaycaster>(world_, chassis_);
  const btRaycastVehicle::btVehicleTuning tuning = tuningOf(spec_);
  vehicle_ =
      std::make_unique<btRaycastVehicle>(tuning, bt::rigidBody(world_, chassis_), raycaster_.get());
  // Y up, Z forward; must precede addWheel.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const auto mounts = spec_.wheelMounts();
  for (int i = 0; i < kWheelCount; ++i) {
    // Bullet's chassis frame sits on the centre of mass.
    const glm::vec3 mount = mounts[static_cast<std::size_t>(i)] - spec_.centerOfMassOffset;
    // Bullet numbers wheels in the order they are added, and the rest of the class uses that index
    // for mounts, snapshots and isFront(). The suspension points down and the axle along -X.
    btWheelInfo& wheel =
        vehicle_->addWheel(bt::toBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           spec_.suspensionRestLength, spec_.wheelRadius, tuning, isFront(i));
    wheel.m_rollInfluence = spec_.rollInfluence;
  }
  bt::dynamicsWorld(world_).addAction(vehicle_.get());
  hook_ = world_.addPreTickHook([this] { preTick(); });
  // Comes last because it needs the chassis, the vehicle and all its wheels in place.
  reset(pose);
}

void CarController::setInput(const DriveInput& input) {
  input_ = clampInput(input);
}

// Lifts the ground pose by the rest height along the pose's own up axis, the reverse of pose(). A
// non-finite pose changes nothing, not even the input or gear. The control flags and the input tap
// survive a reset.
void CarController::reset(const physics::Pose& pose) {
  if (!physics::isValid(pose)) {
    log::warning("vehicle: reset to a non-finite pose ignored");
    return;
  }
  world_.setPose(chassis_, pose * physics::Pose::translation({0.0f, spec_.restHeight(), 0.0f}));
  vehicle_->resetSuspension();
  for (int i = 0; i < kWheelCount; ++i) {
    btWheelInfo& wheel = vehicle_->getWheelInfo(i);
    // Starts the springs as compressed as the car's weight holds them, so it neither drops nor
    // bounces: a rest length of 0.3 with a static compression of 0.1 gives 0.2. It must follow
    // resetSuspension(), which puts the length back to the rest length.
    wheel.m_raycastInfo.m_suspensionLength = spec_.suspensionRestLength - spec_.staticCompression();
    wheel.m_raycastInfo.m_isInContact = false;
    wheel.m_rotation = 0.0f;
    wheel.m_deltaRotation = 0.0f;
    wheel.m_steering = 0.0f;
    wheel.m_engineForce = 0.0f;
    wheel.m_brake = 0.0f;
    wheel.m_frictionSlip = spec_.frictionSlip;
    // The snapshot equals the new state, so wheelPose() does not blend from where the wheels were
    // before the reset.
    previous_[static_cast<std::size_t>(i)] = {wheel.m_raycastInfo.m_suspensionLength, 0.0f, 0.0f};
    previousBulletSpin_[static_cast<std::size_t>(i)] = 0.0f;
  }
  input_ = DriveInput{};
  gear_ = Gear::forward;
  steering_ = 0.0f;
  brakeLights_ = false;
  parked_ = false;
  rearLocked_ = false;
}

glm::vec3 CarController::forward() const {
  return world_.pose(chassis_).transformVector({0.0f, 0.0f, 1.0f});
}

// Projects the velocity on the car's nose, so a purely sideways slide reads 0; 10 m/s straight
// ahead reads 36.
float CarController::speedKmh() const {
  return glm::dot(world_.linearVelocity(chassis_), forward()) * kKmhPerMs;
}

void CarController::preTick() {
  // Wheel state at the end of the last tick becomes the start of this one (for visuals);
  // read before anything touches the wheels.
  for (int i = 0; i < kWheelCount; ++i) {
    WheelSnapshot now = currentWheel(i);
    // Only the change per tick matters, so keep the angle small for float precision.
    now.spin = std::fmod(now.spin, glm::two_pi<float>());
    previous_[static_cast<std::size_t>(i)] = now;
    // currentWheel() measures the turn since this angle, so it may be stored only after the call
    // above has used the old one.
    previousBulletSpin_[static_cast<std::size_t>(i)] = vehicle_->getWheelInfo(i).m_rotation;
  }
  const float speed = speedKmh();
  DriveInput in = canBeControlled_ ? input_ : DriveInput{};
  if (tap_) {
    // The tap may write anything into the input, hence the second clamp before the pedals are
    // resolved.
    tap_(in);
    in = clampInput(in);
  }
  // The current gear goes in and the chosen one comes out, so the decision at standstill can
  // depend on the previous tick.
  const DriveCommand cmd = resolvePedals(in, speed, gear_, spec_.standstillKmh);
  gear_ = cmd.gear;
  brakeLights_ = cmd.brake > 0.05f;

  const float limit = glm::radians(steeringLimitDeg(spec_, speed));
  // Steering right turns toward the car's -X.
  steering_ = approach(steering_, -in.steer * limit, glm::radians(spec_.steeringSpeedDeg) * kTick);
  vehicle_->setSteeringValue(steering_, kFrontLeft);
  vehicle_->setSteeringValue(steering_, kFrontRight);

  applyDrive(in, cmd, speed);

  const glm::vec3 velocity = world_.linearVelocity(chassis_);
  // Tests the whole velocity, not just the forward speed, so a car sliding sideways is not taken
  // for a parked one. All wheels must touch the ground, because holdParked() relies on their
  // contact normals.
  parked_ = spec_.parkedAssist && cmd.throttle == 0.0f && cmd.brake == 0.0f &&
            wheelsOnGround() == kWheelCount &&
            glm::length(velocity) * kKmhPerMs < spec_.parkedAssistKmh &&
            glm::length(world_.angularVelocity(chassis_)) < kAngularHoldLimit;
  if (parked_) holdParked();
}

void CarController::applyDrive(const DriveInput& in, const DriveCommand& cmd, float speedKmh) {
  const bool forwardGear = cmd.gear == Gear::forward;
  const float direction = forwardGear ? 1.0f : -1.0f;
  // Boost raises both the force and the speed cap, in forward gear only: at 1.5, if kMaxBoost
  // allows it, a cap of 100 km/h becomes 150.
  const float boost = forwardGear ? std::min(spec_.boost * in.boost, kMaxBoost) : 1.0f;
  const float cap = forwardGear ? spec_.topSpeedForwardKmh * boost : spec_.topSpeedReverseKmh;
  // Speed in the direction of the gear: rolling back at 10 km/h in reverse gives +10, so the taper
  // and the overspeed brake work alike both ways.
  const float along = speedKmh * direction;
  const float engine =
      spec_.engineForce * boost * cmd.throttle * engineTaper(along, cap) * direction;

  float brakeFraction = cmd.brake;
  if (cmd.throttle > 0.0f) brakeFraction = std::max(brakeFraction, overspeedBrake(along, cap));
  const bool coasting = cmd.throttle == 0.0f && cmd.brake == 0.0f;
  // Bullet's brake is an impulse per step, shared here by the four wheels.
  const float wheelBrake =
      (coasting ? spec_.rollingResistance : spec_.brakeForce * brakeFraction) * kTick / kWheelCount;
  // Halved because only the two rear wheels receive it.
  const float handbrake = in.handbrake * spec_.handbrakeForce * kTick / 2.0f;
  // Affects only the drawn spin, through currentWheel(); the physics uses the brake and grip
  // below.
  rearLocked_ = in.handbrake > 0.5f;

  // Counts declutched wheels too, so pulling the handbrake does not shift their share to the
  // front: with all four driven and 4000 N, the front wheels keep 1000 N each.
  int driven = 0;
  for (int i = 0; i < kWheelCount; ++i) driven += isDriven(spec_.drive, i) ? 1 : 0;
  for (int i = 0; i < kWheelCount; ++i) {
    const bool rear = !isFront(i);
    // The handbrake declutches the rear wheels: Bullet ignores the brake of a driven wheel.
    const bool drives = isDriven(spec_.drive, i) && !(rear && in.handbrake > 0.0f);
    vehicle_->applyEngineForce(drives ? engine / static_cast<float>(driven) : 0.0f, i);
    vehicle_->setBrake(wheelBrake + (rear ? handbrake : 0.0f), i);
    btWheelInfo& wheel = vehicle_->getWheelInfo(i);
    // Rear grip slides from full to handbrakeGrip as the lever is pulled: a friction of 2 and a
    // grip of 0.4 give 1.4 at half and 0.8 at full. It is written each tick, so releasing the
    // lever restores it.
    wheel.m_frictionSlip =
        rear ? spec_.frictionSlip * (1.0f + (spec_.handbrakeGrip - 1.0f) * in.handbrake)
             : spec_.frictionSlip;
  }
}

void CarController::holdParked() {
  // Bullet's raycast car creeps downhill sideways: cancel gravity along the ground and the
  // motion in the ground plane, so a parked car stands still on slopes.
  glm::vec3 normal(0.0f);
  for (int i = 0; i < kWheelCount; ++i) {
    normal += bt::toGlm(vehicle_->getWheelInfo(i).m_raycastInfo.m_contactNormalWS);
  }
  // Normals that cancel out give no ground plane, and normalizing them would divide by zero.
  if (glm::length(normal) < 1e-3f) return;
  normal = glm::normalize(normal);
  const glm::vec3 velocity = world_.linearVelocity(chassis_);
  const glm::vec3 spin = world_.angularVelocity(chassis_);
  // Motion along the normal stays, so the suspension can still settle; of the spin only the turn
  // about the normal is removed.
  world_.setVelocity(chassis_, glm::dot(velocity, normal) * normal,
                     spin - glm::dot(spin, normal) * normal);
  const glm::vec3 g = world_.gravity();
  // Pushes uphill with gravity's share along the ground: about 1700 N for 1000 kg on a 10 degree
  // slope at 9.81 m/s², and nothing on level ground.
  world_.applyForce(chassis_, -spec_.mass * (g - glm::dot(g, normal) * normal));
}

physics::Pose CarController::chassisPose() const {
  return world_.pose(chassis_);
}

physics::Pose CarController::pose() const {
  return chassisPose() * physics::Pose::translation({0.0f, -spec_.restHeight(), 0.0f});
}

physics::Pose CarController::interpolatedPose(float alpha) const {
  return world_.interpolatedPose(chassis_, alpha) *
         physics::Pose::translation({0.0f, -spec_.restHeight(), 0.0f});
}

float CarController::steeringDeg() const {
  return -glm::degrees(steering_);
}

CarController::WheelSnapshot CarController::currentWheel(int wheel) const {
  const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
  const auto index = static_cast<std::size_t>(wheel);
  const bool locked = rearLocked_ && !isFront(wheel);
  const float turned = locked ? 0.0f : info.m_rotation - previousBulletSpin_[index];
  return {info.m_raycastInfo.m_suspensionLength, info.m_steering, previous_[index].spin + turned};
}

// Alpha 0 gives the snapshot, 1 Bullet's current state; a non-finite alpha counts as 1, and a bad
// wheel index gives a default pose.
physics::Pose CarController::wheelPose(int wheel, float alpha) const {
  if (wheel < 0 || wheel >= kWheelCount) return {};
  const float t = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
  const WheelSnapshot& a = previous_[static_cast<std::size_t>(wheel)];
  const WheelSnapshot b = currentWheel(wheel);
  const float suspension = a.suspension + (b.suspension - a.suspension) * t;
  const float steering = a.steering + (b.steering - a.steering) * t;
  // No wrapping is needed: b's angle was built on a's, so the two never lie a full turn apart by
  // wrapping alone.
  const float spin = a.spin + (b.spin - a.spin) * t;
  physics::Pose local;
  local.position =
      spec_.wheelMounts()[static_cast<std::size_t>(wheel)] + glm::vec3(0.0f, -suspension, 0.0f);
  // The wheel rolls about its axle first and is then steered; swapped, the steering axis would
  // turn with the roll.
  local.rotation = glm::angleAxis(steering, glm::vec3(0.0f, 1.0f, 0.0f)) *
                   glm::angleAxis(spin, glm::vec3(1.0f, 0.0f, 0.0f));
  return world_.interpolatedPose(chassis_, t) * local;
}

bool CarController::wheelOnGround(int wheel) const {
  if (wheel < 0 || wheel >= kWheelCount) return false;
  return vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

int CarController::wheelsOnGround() const {
  int count = 0;
  for (int i = 0; i < kWheelCount; ++i) count += wheelOnGround(i) ? 1 : 0;
  return count;
}

float CarController::slipAmount() const {
  float skid = 0.0f;
  for (int i = 0; i < kWheelCount; ++i) {
    // Bullet's skid value is 1 at full grip and falls as the tyre slides, so it is inverted;
    // wheels in the air are left out.
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    if (w.m_raycastInfo.m_isInContact) skid = std::max(skid, 1.0f - w.m_skidInfo);
  }
  // Sliding sideways squeals even when Bullet's friction clamp is not reached.
  const physics::Pose p = chassisPose();
  const glm::vec3 side = p.transformVector({1.0f, 0.0f, 0.0f});
  const float lateral = std::abs(glm::dot(world_.linearVelocity(chassis_), side));
  // Sideways speed below 0.5 m/s is ignored; 2.5 m/s gives 0.5 and 4.5 m/s or more gives 1.
  const float sideways = std::clamp((lateral - 0.5f) / 4.0f, 0.0f, 1.0f);
  return std::clamp(std::max(skid, sideways), 0.0f, 1.0f);
}

physics::Impact CarController::lastImpact() const {
  return world_.strongestImpact(chassis_);
}

}  // namespace qv::vehicle
