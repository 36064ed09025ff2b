#pragma once
// A clock that only moves when told to: tests and the script runner step through reward days.

#include "platform/clock/clock.h"

#include <cstdint>

namespace qv::clock {

class SettableClock final : public Clock {
 public:
  explicit SettableClock(DateTime start = DateTime::min()) : now_(start) {}

  [[nodiscard]] DateTime now() const override { return now_; }
  void set(DateTime at) { now_ = at; }
  // Negative steps go back; the clock stops at either end of the representable range.
  void advance(std::int64_t seconds) { now_ = now_.addSeconds(seconds); }
  void advance(TimeSpan span) { now_ = now_ + span; }

 private:
  DateTime now_;
};

}  // namespace qv::clock
