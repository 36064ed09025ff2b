#pragma once
// A ghost's line: the best run of a level driven again, tick by tick, in a physics world of its
// own that holds a copy of the level's scenery and nothing else, so the live level never sees it.
//
// - GhostTrack keeps where the car stood after every tick (index 0: the start, before any tick),
//   with each wheel's pose in the car's frame, and answers for any time between ticks.
// - GhostRun copies the scenery into its world and then drives the recording's inputs into a
//   fresh car at the level's start, a slice at a time, so the work can be spread over frames.
//   The same scenery, start and inputs give the live run's drive: the last pose is where the
//   recorded run ended.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/body_desc.h"
#include "platform/physics/pose.h"
#include "platform/replay/input_taps.h"
#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/vehicle_spec.h"

namespace qv::physics {
class World;
}
namespace qv::vehicle {
class CarController;
}

namespace quorvale {

struct GhostPose {
  qv::physics::Pose car;                                           // ground spot, as cars give it
  std::array<qv::physics::Pose, qv::vehicle::kWheelCount> wheels;  // in the car's frame
  // The car's lights after the tick, as its pedals and gear left them.
  bool brakeLights = false;
  bool reverseLights = false;
};

class GhostTrack {
 public:
  void add(const GhostPose& pose) { poses_.push_back(pose); }
  [[nodiscard]] std::size_t size() const { return poses_.size(); }
  [[nodiscard]] bool empty() const { return poses_.empty(); }
  [[nodiscard]] const GhostPose& back() const { return poses_.back(); }
  [[nodiscard]] const GhostPose& operator[](std::size_t tick) const { return poses_[tick]; }
  // Between the pose after tick - 1 and the pose after `tick` (alpha 0..1), the way a live car
  // is drawn between ticks, with the lights of the later tick; past the end it stands at the
  // last pose. Nothing while empty.
  [[nodiscard]] std::optional<GhostPose> at(std::size_t tick, float alpha) const;

 private:
  std::vector<GhostPose> poses_;
};

class GhostRun {
 public:
  // Builds nothing yet: the first slices copy the scenery.
  GhostRun(std::vector<qv::physics::BodyDesc> scenery, const qv::vehicle::VehicleSpec& spec,
           const qv::physics::Pose& start, std::vector<qv::vehicle::DriveInput> ticks);
  ~GhostRun();
  GhostRun(const GhostRun&) = delete;
  GhostRun& operator=(const GhostRun&) = delete;

  // One slice: while the scenery is being copied, kBodiesPerTick bodies for each tick allowed;
  // then at most `maxTicks` more ticks. True once every recorded tick has been driven.
  bool advance(std::size_t maxTicks);
  [[nodiscard]] bool done() const { return car_ != nullptr && track_.size() > ticks_; }
  [[nodiscard]] bool copying() const { return car_ == nullptr; }
  static constexpr std::size_t kBodiesPerTick = 4;
  [[nodiscard]] const GhostTrack& track() const { return track_; }
  // The recording's length in ticks (the track ends one pose later).
  [[nodiscard]] std::size_t recordedTicks() const { return ticks_; }

 private:
  [[nodiscard]] GhostPose poseNow() const;
  void copyScenery(std::size_t bodies);

  std::vector<qv::physics::BodyDesc> scenery_;
  std::size_t copied_ = 0;
  qv::vehicle::VehicleSpec spec_;
  qv::physics::Pose start_;
  std::unique_ptr<qv::physics::World> world_;
  std::unique_ptr<qv::vehicle::CarController> car_;
  qv::replay::TickFeed feed_;
  std::size_t ticks_ = 0;
  GhostTrack track_;
};

}  // namespace quorvale
