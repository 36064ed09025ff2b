#pragma once
// How a player's culture writes dates and times. The "general" form (short date, a space, long
// time) is what the daily reward stores, so the same text must read back in the same culture.
//
// Patterns use these letters (anything else is copied as is):
//   d, dd  day      M, MM  month    y, yy  year mod 100    yyyy  4-digit year
//   h, hh  hour 1..12   H, HH  hour 0..23   m, mm  minute   s, ss  second
//   t  first letter of the AM/PM designator   tt  the whole designator
// One letter means no leading zero, two letters mean at least two digits.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qv::clock {

// The built-in cultures point at text that lives for the whole program; a hand-made Culture
// must keep its text alive as long as it is used.
struct Culture {
  std::string_view name;  // "en-US"
  std::string_view shortDatePattern;
  std::string_view longTimePattern;
  std::string_view amDesignator;
  std::string_view pmDesignator;

  [[nodiscard]] std::string generalPattern() const;
  friend bool operator==(const Culture&, const Culture&) = default;
};

// en-US: the culture used whenever nothing better is known.
[[nodiscard]] const Culture& defaultCulture();
[[nodiscard]] const Culture& invariantCulture();
// Every culture the game knows, the invariant one included.
[[nodiscard]] std::span<const Culture> knownCultures();

// "de-DE", "de_DE" or "invariant", any letter case. Unknown names give nothing.
[[nodiscard]] std::optional<Culture> cultureFromName(std::string_view name);
// A POSIX locale value such as "de_DE.UTF-8" or "fr_FR@euro". An unlisted region of a known
// language takes that language's culture (de_AT -> de-DE); "C", "POSIX", empty, null and
// anything else unknown give en-US.
[[nodiscard]] Culture cultureFromLocale(const char* locale);
// The first non-empty one of LC_ALL, LC_TIME and LANG, through cultureFromLocale.
[[nodiscard]] Culture cultureFromEnvironment();

}  // namespace qv::clock
