#pragma once
// The device clock in the device's time zone.

#include "platform/clock/clock.h"

#include <ctime>

namespace qv::clock {

class SystemClock final : public Clock {
 public:
  [[nodiscard]] DateTime now() const override;
  [[nodiscard]] Reading read() const override;
};

// Converts seconds since 1970 (UTC) to local time; a leap second reads as :59. Outside the
// representable range the nearest end of it comes back.
[[nodiscard]] DateTime localTimeOf(std::time_t secondsSinceEpoch);

}  // namespace qv::clock
