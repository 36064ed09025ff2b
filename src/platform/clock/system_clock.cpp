/*
 * Reads the real-time clock and turns it into local calendar time. Failed or out-of-range
 * conversions still yield a DateTime, so callers get no error to handle.
 */
#include "platform/clock/system_clock.h"

#include "platform/log/log.h"

#include <algorithm>
#include <ctime>

namespace qv::clock {

DateTime SystemClock::now() const {
  return read().at;
}

Clock::Reading SystemClock::read() const {
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  // The nanosecond part stays below one second, so whole division gives 0 to 999 milliseconds.
  return {localTimeOf(wall.tv_sec), static_cast<int>(wall.tv_nsec / 1'000'000)};
}

DateTime localTimeOf(std::time_t secondsSinceEpoch) {
  std::tm local{};
  if (localtime_r(&secondsSinceEpoch, &local) == nullptr) {
    log::errorf("clock: cannot convert {} to local time",
                static_cast<long long>(secondsSinceEpoch));
    return secondsSinceEpoch < 0 ? DateTime::min() : DateTime::max();
  }
  // tm_year counts from 1900; widening before the addition keeps an extreme year from overflowing
  // int ahead of the range checks.
  const long long year = static_cast<long long>(local.tm_year) + 1900;
  if (year < 1) return DateTime::min();
  if (year > 9999) return DateTime::max();
  const auto at = DateTime::make(static_cast<int>(year), local.tm_mon + 1, local.tm_mday,
                                 local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
  if (!at) {
    log::errorf("clock: local time out of range for {}", static_cast<long long>(secondsSinceEpoch));
    return DateTime::min();
  }
  return *at;
}

}  // namespace qv::clock
