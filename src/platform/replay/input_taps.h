#pragma once
// The two ends of a car's per-tick input tap (CarController::InputTap): one keeps what the
// live car receives, the other feeds a recording back in its place.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/replay/replay_format.h"

namespace qv::replay {

class TickRecorder {
 public:
  // Quantises the input in place, so the live car drives on what the file will hold.
  void take(vehicle::DriveInput& input);
  [[nodiscard]] const std::vector<vehicle::DriveInput>& ticks() const { return ticks_; }
  [[nodiscard]] std::vector<vehicle::DriveInput> release() { return std::move(ticks_); }

 private:
  std::vector<vehicle::DriveInput> ticks_;
};

class TickFeed {
 public:
  explicit TickFeed(std::vector<vehicle::DriveInput> ticks) : ticks_(std::move(ticks)) {}
  // Replaces the input with the next recorded one; past the end the pedals are released.
  void give(vehicle::DriveInput& input);
  // Every recorded tick has been given (the tap was called once more after the last).
  [[nodiscard]] bool finished() const { return next_ > ticks_.size(); }
  [[nodiscard]] std::size_t given() const { return std::min(next_, ticks_.size()); }
  [[nodiscard]] std::size_t size() const { return ticks_.size(); }

 private:
  std::vector<vehicle::DriveInput> ticks_;
  std::size_t next_ = 0;
};

}  // namespace qv::replay
