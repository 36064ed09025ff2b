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
};

}  // namespace qv::clock
