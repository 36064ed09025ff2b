#pragma once
// A signed length of time to the second. The reward countdown shows it split into days, hours,
// minutes and seconds; every component carries the sign of the whole span, so "90 seconds ago"
// is -1 minute and -30 seconds. Arithmetic saturates instead of overflowing.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>

namespace qv::clock {

namespace detail {
constexpr std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}
constexpr std::int64_t saturatingMul(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
}
}  // namespace detail

class TimeSpan {
 public:
  static constexpr std::int64_t kSecondsPerMinute = 60;
  static constexpr std::int64_t kSecondsPerHour = 3600;
  static constexpr std::int64_t kSecondsPerDay = 86400;

  constexpr TimeSpan() = default;
  static constexpr TimeSpan fromSeconds(std::int64_t seconds) { return TimeSpan{seconds}; }
  static constexpr TimeSpan fromMinutes(std::int64_t minutes) {
    return TimeSpan{detail::saturatingMul(minutes, kSecondsPerMinute)};
  }
  static constexpr TimeSpan fromHours(std::int64_t hours) {
    return TimeSpan{detail::saturatingMul(hours, kSecondsPerHour)};
  }
  static constexpr TimeSpan fromDays(std::int64_t days) {
    return TimeSpan{detail::saturatingMul(days, kSecondsPerDay)};
  }

  [[nodiscard]] constexpr std::int64_t totalSeconds() const { return seconds_; }
  [[nodiscard]] constexpr std::int64_t days() const { return seconds_ / kSecondsPerDay; }
  [[nodiscard]] constexpr int hours() const {
    return static_cast<int>(seconds_ / kSecondsPerHour % 24);
  }
  [[nodiscard]] constexpr int minutes() const {
    return static_cast<int>(seconds_ / kSecondsPerMinute % 60);
  }
  [[nodiscard]] constexpr int seconds() const { return static_cast<int>(seconds_ % 60); }

  // The length without its sign.
  [[nodiscard]] constexpr TimeSpan duration() const { return seconds_ < 0 ? -*this : *this; }
  [[nodiscard]] constexpr bool isNegative() const { return seconds_ < 0; }

  // "[-][d.]hh:mm:ss", e.g. "1.01:00:00" for 25 hours and "-00:01:30" for minus 90 seconds.
  [[nodiscard]] std::string toString() const;

  constexpr TimeSpan operator-() const {
    return TimeSpan{seconds_ == std::numeric_limits<std::int64_t>::min()
                        ? std::numeric_limits<std::int64_t>::max()
                        : -seconds_};
  }
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) {
    return TimeSpan{detail::saturatingAdd(a.seconds_, b.seconds_)};
  }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return a + -b; }
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

 private:
  explicit constexpr TimeSpan(std::int64_t seconds) : seconds_(seconds) {}
  std::int64_t seconds_ = 0;
};

std::ostream& operator<<(std::ostream& out, TimeSpan span);

}  // namespace qv::clock
