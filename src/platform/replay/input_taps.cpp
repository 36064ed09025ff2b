/*
 * Captures quantised drive input tick by tick and plays it back in order.
 */
#include "platform/replay/input_taps.h"

namespace qv::replay {

void TickRecorder::take(vehicle::DriveInput& input) {
  input = quantised(input);
  ticks_.push_back(input);
}

void TickFeed::give(vehicle::DriveInput& input) {
  input = next_ < ticks_.size() ? ticks_[next_] : vehicle::DriveInput{};
  // Stops at size + 1: with two ticks, the third call makes finished() true.
  if (next_ <= ticks_.size()) ++next_;
}

}  // namespace qv::replay
