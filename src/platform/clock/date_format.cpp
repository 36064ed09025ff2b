/*
 * Turns a date-time into text by walking a pattern one run of equal characters at a time. The
 * moment is split into calendar fields once, then each run picks a field and its length sets the
 * padding. The general form is the same walk over the culture's short date and long time patterns.
 */
#include "platform/clock/date_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace qv::clock {
namespace {

// The width only pads and never cuts digits. One letter writes 7 as "7" and two write "07"; a year
// with three letters gets width 4 through minimumWidth.
void appendNumber(std::string& out, int value, std::size_t letters, std::size_t minimumWidth = 2) {
  const std::size_t width = letters >= 2 ? std::max(letters, minimumWidth) : 1;
  fmt::format_to(std::back_inserter(out), "{:0{}}", value, width);
}

void appendField(std::string& out, char letter, std::size_t count, const DateTime::Fields& f,
                 const Culture& culture) {
  switch (letter) {
    case 'd':
      return appendNumber(out, f.day, std::min<std::size_t>(count, 2));
    case 'M':
      return appendNumber(out, f.month, std::min<std::size_t>(count, 2));
    case 'y':
      if (count <= 2) return appendNumber(out, f.year % 100, count);
      return appendNumber(out, f.year, count, 4);
    case 'h':
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      return appendNumber(out, f.hour % 12 == 0 ? 12 : f.hour % 12,
                          std::min<std::size_t>(count, 2));
    case 'H':
      return appendNumber(out, f.hour, std::min<std::size_t>(count, 2));
    case 'm':
      return appendNumber(out, f.minute, std::min<std::size_t>(count, 2));
    case 's':
      return appendNumber(out, f.second, std::min<std::size_t>(count, 2));
    case 't': {
      const std::string_view designator = f.hour < 12 ? culture.amDesignator : culture.pmDesignator;
      out += count == 1 ? designator.substr(0, 1) : designator;
      return;
    }
    default:
      // Separators land here, and a repeated one keeps its full length.
      out.append(count, letter);
  }
}

}  // namespace

std::string formatPattern(const DateTime& at, std::string_view pattern, const Culture& culture) {
  const DateTime::Fields fields = at.fields();
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == pattern[i]) ++run;
    appendField(out, pattern[i], run, fields, culture);
    i += run;
  }
  return out;
}

std::string formatGeneral(const DateTime& at, const Culture& culture) {
  return formatPattern(at, culture.generalPattern(), culture);
}

}  // namespace qv::clock
