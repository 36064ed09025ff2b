#include "platform/clock/time_span.h"

#include <fmt/format.h>

#include <ostream>

namespace qv::clock {

std::string TimeSpan::toString() const {
  // Components of the magnitude are taken from the negative side so the most negative span
  // (whose magnitude does not fit) still prints without overflow.
  const std::int64_t negative = seconds_ < 0 ? seconds_ : -seconds_;
  const std::int64_t days = -(negative / kSecondsPerDay);
  const auto hours = static_cast<int>(-(negative / kSecondsPerHour % 24));
  const auto minutes = static_cast<int>(-(negative / kSecondsPerMinute % 60));
  const auto secs = static_cast<int>(-(negative % 60));
  std::string text = seconds_ < 0 ? "-" : "";
  if (days != 0) text += fmt::format("{}.", days);
  text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
  return text;
}

std::ostream& operator<<(std::ostream& out, TimeSpan span) {
  return out << span.toString();
}

}  // namespace qv::clock
