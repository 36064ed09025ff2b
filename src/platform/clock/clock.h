#pragma once
// Where the game asks "what time is it on this device". The daily reward compares against it,
// so tests and the script runner swap in a SettableClock instead of the device clock.

#include "platform/clock/date_time.h"

namespace qv::clock {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall-clock time.
  [[nodiscard]] virtual DateTime now() const = 0;

  // The same moment with how much of its second has gone by, read at once so the two agree. A
  // countdown to a whole-second moment needs it: at 12:00:00.300 a due time of 12:00:10 is 9.7
  // seconds away, not 10.
  struct Reading {
    DateTime at;
    int millisecond = 0;  // 0 to 999
  };
  [[nodiscard]] virtual Reading read() const { return {now(), 0}; }
};

}  // namespace qv::clock
