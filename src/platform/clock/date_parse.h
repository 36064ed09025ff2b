#pragma once
// Reads date-time text the way players' saved reward moments and hand-edited values come in.
//
// Accepted, in any culture:
//   - the culture's own order of day, month and year (ja-JP: year first), with '/', '.' or '-'
//     (or the culture's separator) between them, the same one both times;
//   - a 4-digit year first in every culture, so ISO 8601 "2026-12-23T19:05:09" and
//     "2026-12-23 19:05:09" read everywhere;
//   - 1 or 2 digits for day, month, hour, minute and second; the year always has 4 digits, so
//     no century is ever guessed;
//   - optional seconds, optional AM/PM (the culture's designators or AM/PM, any letter case;
//     with one the hour is 1..12, without one it is 0..23 in every culture);
//   - a date alone, meaning midnight;
//   - any whitespace (no-break spaces included) around the text, between date and time and
//     before the designator.
// Rejected: anything else, including dates that do not exist, a time without a date and
// trailing text. Everything formatGeneral writes reads back to the same moment.
// The parser never throws, allocates nothing and only reads inside the given view.

#include "platform/clock/culture.h"
#include "platform/clock/date_time.h"

#include <optional>
#include <string_view>

namespace qv::clock {

[[nodiscard]] std::optional<DateTime> parseLenient(std::string_view text,
                                                   const Culture& culture) noexcept;
// Text that does not read, the empty string included, gives DateTime::min().
[[nodiscard]] DateTime parseOrMin(std::string_view text, const Culture& culture) noexcept;

}  // namespace qv::clock
