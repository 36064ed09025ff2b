/*
 * Converts between calendar fields and a single count of seconds since the start of year 1, using
 * std::chrono for the calendar. Fields pass one shared validity check before they become a count,
 * and both the throwing constructor and make() go through it. Shifting a moment works on the count
 * alone and clamps to the supported range, so splitting it back into fields always meets a valid
 * day.
 */
#include "platform/clock/date_time.h"

#include <fmt/format.h>

#include <chrono>
#include <ostream>
#include <stdexcept>

namespace qv::clock {
namespace {

namespace chr = std::chrono;

constexpr chr::sys_days kFirstDay = chr::year{1} / chr::January / 1;
constexpr chr::sys_days kLastDay = chr::year{9999} / chr::December / 31;
// Both end days count, hence the added day, and the last second is one before the next midnight:
// 3652059 * 86400 - 1 = 315537897599.
constexpr std::int64_t kMaxSeconds =
    (static_cast<std::int64_t>((kLastDay - kFirstDay).count()) + 1) * 86400 - 1;

std::int64_t daysSinceFirst(int year, int month, int day) {
  // The fields must already be valid, as make() ensures; nothing is checked here.
  const chr::sys_days date = chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                             chr::day{static_cast<unsigned>(day)};
  return (date - kFirstDay).count();
}

const char* firstInvalidField(const DateTime::Fields& f) {
  if (f.year < 1 || f.year > 9999) return "year";
  if (f.month < 1 || f.month > 12) return "month";
  // chrono::day only promises to hold 0..255, so the range goes first.
  if (f.day < 1 || f.day > 31) return "day";
  const chr::year_month_day ymd{chr::year{f.year}, chr::month{static_cast<unsigned>(f.month)},
                                chr::day{static_cast<unsigned>(f.day)}};
  // Catches days the month lacks, such as 30 February, or 29 February outside a leap year.
  if (!ymd.ok()) return "day";
  if (f.hour < 0 || f.hour > 23) return "hour";
  if (f.minute < 0 || f.minute > 59) return "minute";
  if (f.second < 0 || f.second > 59) return "second";
  return nullptr;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  const Fields f{year, month, day, hour, minute, second};
  if (const char* bad = firstInvalidField(f)) {
    throw std::invalid_argument(
        fmt::format("DateTime: invalid {} in {:04}-{:02}-{:02} {:02}:{:02}:{:02}", bad, year, month,
                    day, hour, minute, second));
  }
  *this = *make(f);
}

std::optional<DateTime> DateTime::make(int year, int month, int day, int hour, int minute,
                                       int second) noexcept {
  return make(Fields{year, month, day, hour, minute, second});
}

std::optional<DateTime> DateTime::make(const Fields& f) noexcept {
  if (!isValid(f)) return std::nullopt;
  // For example, 0001-01-02 01:00:00 is 1 * 86400 + 3600 = 90000.
  return DateTime{daysSinceFirst(f.year, f.month, f.day) * 86400 + f.hour * 3600L + f.minute * 60L +
                  f.second};
}

bool DateTime::isValid(const Fields& f) noexcept {
  return firstInvalidField(f) == nullptr;
}

DateTime DateTime::max() {
  return DateTime{kMaxSeconds};
}

DateTime::Fields DateTime::fields() const {
  // The count is never negative, so the division rounds down to the right day: 90000 gives 1,
  // which is 2 January.
  const chr::year_month_day ymd{kFirstDay + chr::days{seconds_ / 86400}};
  return Fields{static_cast<int>(ymd.year()),
                static_cast<int>(static_cast<unsigned>(ymd.month())),
                static_cast<int>(static_cast<unsigned>(ymd.day())),
                hour(),
                minute(),
                second()};
}

DateTime DateTime::addSeconds(std::int64_t seconds) const noexcept {
  // A plain signed sum could overflow, which is undefined behaviour, before the range checks below
  // ever saw it.
  const std::int64_t moved = detail::saturatingAdd(seconds_, seconds);
  if (moved < 0) return min();
  if (moved > kMaxSeconds) return max();
  return DateTime{moved};
}

std::string DateTime::toIsoString() const {
  const Fields f = fields();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", f.year, f.month, f.day, f.hour,
                     f.minute, f.second);
}

std::ostream& operator<<(std::ostream& out, DateTime at) {
  return out << at.toIsoString();
}

}  // namespace qv::clock
