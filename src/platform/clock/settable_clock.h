#pragma once
// A clock that only moves when told to: tests and the script runner step through reward days.

#include "platform/clock/clock.h"

#include <cstdint>

namespace qv::clock {

class SettableClock final : public Clock {
 public:
  explicit SettableClock(DateTime start = DateTime::min()) : now_(start) {}

  [[nodiscard]] DateTime now() const override { return now_; }
  [[nodiscard]] Reading read() const override { return {now_, millisecond_}; }
  void set(DateTime at) { now_ = at; }
  // How far into the current second the clock reads; whole steps leave it as it is.
  void setMillisecond(int millisecond) { millisecond_ = millisecond; }
  // Negative steps go back; the clock stops at either end of the representable range.
  void advance(std::int64_t seconds) { now_ = now_.addSeconds(seconds); }
  void advance(TimeSpan span) { now_ = now_ + span; }

 private:
  DateTime now_;
  int millisecond_ = 0;
};

}  // namespace qv::clock
