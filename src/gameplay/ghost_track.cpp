/*
 * Drives recorded inputs through a private physics world and answers for the car's pose between
 * ticks. The owner calls advance again and again: early calls add scenery, the call that adds the
 * last body also makes the car and stores its start pose, and later calls step the world. Each
 * step's pose goes into the track, which at() blends.
 */
#include "gameplay/ghost_track.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/world.h"
#include "platform/vehicle/car_controller.h"

namespace quorvale {

namespace physics = qv::physics;

std::optional<GhostPose> GhostTrack::at(std::size_t tick, float alpha) const {
  if (poses_.empty()) return std::nullopt;
  if (tick == 0) return poses_.front();
  // With three poses, at(2, 0.5) is halfway between poses 1 and 2, while at(3, 0.5) is already
  // pose 2.
  if (tick >= poses_.size()) return poses_.back();
  // std::clamp would let a NaN through, so a non-finite alpha counts as 1, the later pose.
  const float t = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
  const GhostPose& a = poses_[tick - 1];
  const GhostPose& b = poses_[tick];
  GhostPose out;
  out.car = physics::Pose::interpolate(a.car, b.car, t);
  out.brakeLights = b.brakeLights;
  out.reverseLights = b.reverseLights;
  for (std::size_t i = 0; i < out.wheels.size(); ++i) {
    out.wheels[i] = physics::Pose::interpolate(a.wheels[i], b.wheels[i], t);
  }
  return out;
}

GhostRun::GhostRun(std::vector<physics::BodyDesc> scenery, const qv::vehicle::VehicleSpec& spec,
                   const physics::Pose& start, std::vector<qv::vehicle::DriveInput> ticks)
    : scenery_(std::move(scenery)),
      spec_(spec),
      start_(start),
      world_(std::make_unique<physics::World>()),
      feed_(std::move(ticks)) {
  // Counted from the member, because the parameter has been moved from by now.
  ticks_ = feed_.size();
}

GhostRun::~GhostRun() {
  car_.reset();  // before its world
}

// The scenery goes in first, in its order in the live world; the car comes last, at the start.
void GhostRun::copyScenery(std::size_t bodies) {
  const std::size_t end = std::min(scenery_.size(), copied_ + bodies);
  for (; copied_ < end; ++copied_) world_->addBody(scenery_[copied_]);
  if (copied_ < scenery_.size()) return;
  scenery_ = {};
  car_ = std::make_unique<qv::vehicle::CarController>(*world_, spec_, start_, "ghost");
  car_->setInputTap([this](qv::vehicle::DriveInput& input) { feed_.give(input); });
  track_.add(poseNow());
}

bool GhostRun::advance(std::size_t maxTicks) {
  if (car_ == nullptr) {
    // 50 ticks allow 200 bodies; 0 still allows 4, so copying moves on whatever the caller passes.
    copyScenery(std::max<std::size_t>(1, maxTicks) * kBodiesPerTick);
    return done();
  }
  // The start pose is already in the track, so a recording of 3 ticks is done at 4 poses.
  for (std::size_t i = 0; i < maxTicks && !done(); ++i) {
    world_->step();
    track_.add(poseNow());
  }
  return done();
}

GhostPose GhostRun::poseNow() const {
  GhostPose pose;
  pose.car = car_->pose();
  const physics::Pose toCar = pose.car.inverse();
  for (std::size_t i = 0; i < pose.wheels.size(); ++i) {
    pose.wheels[i] = toCar * car_->wheelPose(static_cast<int>(i), 1.0f);
  }
  pose.brakeLights = car_->brakeLightsOn();
  pose.reverseLights = car_->reverseLightsOn();
  return pose;
}

}  // namespace quorvale
