#pragma once
// A local calendar date and time to the second, from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.
// The daily reward keeps "the next reward moment" as one of these. Values are immutable; moving
// past either end of the range stops at that end rather than wrapping or failing.

#include "platform/clock/time_span.h"

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace qv::clock {

class DateTime {
 public:
  struct Fields {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const Fields&, const Fields&) = default;
  };

  // The earliest representable moment, the same as min().
  constexpr DateTime() = default;
  // Throws std::invalid_argument naming the bad field; use make() where input is untrusted.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  [[nodiscard]] static std::optional<DateTime> make(int year, int month, int day, int hour = 0,
                                                    int minute = 0, int second = 0) noexcept;
  [[nodiscard]] static std::optional<DateTime> make(const Fields& fields) noexcept;
  [[nodiscard]] static bool isValid(const Fields& fields) noexcept;

  [[nodiscard]] static constexpr DateTime min() { return DateTime{}; }
  [[nodiscard]] static DateTime max();

  [[nodiscard]] Fields fields() const;
  [[nodiscard]] int year() const { return fields().year; }
  [[nodiscard]] int month() const { return fields().month; }
  [[nodiscard]] int day() const { return fields().day; }
  [[nodiscard]] int hour() const { return static_cast<int>(seconds_ % 86400 / 3600); }
  [[nodiscard]] int minute() const { return static_cast<int>(seconds_ % 3600 / 60); }
  [[nodiscard]] int second() const { return static_cast<int>(seconds_ % 60); }

  // Clamped to [min(), max()].
  [[nodiscard]] DateTime addSeconds(std::int64_t seconds) const noexcept;
  // The same day at midnight.
  [[nodiscard]] DateTime date() const { return DateTime{seconds_ - seconds_ % 86400}; }

  // "yyyy-MM-ddTHH:mm:ss", the same in every culture; for logs and test messages.
  [[nodiscard]] std::string toIsoString() const;

  // clang-tidy 14 reads the defaulted comparison's 0 as a null pointer.
  friend constexpr auto operator<=>(DateTime, DateTime) = default;  // NOLINT(modernize-use-nullptr)
  friend TimeSpan operator-(DateTime later, DateTime earlier) {
    return TimeSpan::fromSeconds(later.seconds_ - earlier.seconds_);
  }
  friend DateTime operator+(DateTime at, TimeSpan span) {
    return at.addSeconds(span.totalSeconds());
  }
  friend DateTime operator-(DateTime at, TimeSpan span) { return at + -span; }

 private:
  explicit constexpr DateTime(std::int64_t secondsSinceMin) : seconds_(secondsSinceMin) {}
  std::int64_t seconds_ = 0;  // seconds since 0001-01-01 00:00:00, never negative
};

std::ostream& operator<<(std::ostream& out, DateTime at);

}  // namespace qv::clock
