/*
 * Holds a fixed table of cultures and picks one by name, by POSIX locale or from the process
 * environment. The environment lookup hands its first non-empty variable to the locale lookup,
 * which tries the exact name, then the language alone, then falls back to the default. The table's
 * text is made of string literals, so a Culture copied out of it stays valid.
 */
#include "platform/clock/culture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace qv::clock {
namespace {

// Order matters here: defaultCulture() takes the first entry, while invariantCulture() and
// localeCultures() rely on the invariant one being last.
constexpr std::array<Culture, 6> kCultures{{
    {"en-US", "M/d/yyyy", "h:mm:ss tt", "AM", "PM"},
    {"en-GB", "dd/MM/yyyy", "HH:mm:ss", "am", "pm"},
    {"de-DE", "dd.MM.yyyy", "HH:mm:ss", "AM", "PM"},
    {"fr-FR", "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
    {"ja-JP", "yyyy/MM/dd", "H:mm:ss", "\xE5\x8D\x88\xE5\x89\x8D", "\xE5\x8D\x88\xE5\xBE\x8C"},
    {"invariant", "MM/dd/yyyy", "HH:mm:ss", "AM", "PM"},
}};

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares ignoring ASCII case, with '_' and '-' as the same separator.
bool sameName(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c == '_' ? '-' : lowerAscii(c); };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return fold(x) == fold(y); });
}

std::string_view languageOf(std::string_view name) {
  return name.substr(0, std::min(name.find_first_of("-_"), name.size()));
}

// Cultures a POSIX locale can name: all but the invariant one, which is last.
std::span<const Culture> localeCultures() {
  return std::span{kCultures}.first(kCultures.size() - 1);
}

// The one culture of `language` in the table, if there is exactly one.
std::optional<Culture> onlyCultureOfLanguage(std::string_view language) {
  std::optional<Culture> found;
  for (const Culture& c : localeCultures()) {
    if (!sameName(languageOf(c.name), language)) continue;
    // A second match makes the language ambiguous. "en_AU" finds both en-US and en-GB, so the
    // caller falls back to the default, while "de_AT" finds only de-DE.
    if (found) return std::nullopt;
    found = c;
  }
  return found;
}

}  // namespace

std::string Culture::generalPattern() const {
  std::string pattern{shortDatePattern};
  pattern += ' ';
  pattern += longTimePattern;
  return pattern;
}

const Culture& defaultCulture() {
  return kCultures[0];
}
const Culture& invariantCulture() {
  return kCultures.back();
}
std::span<const Culture> knownCultures() {
  return kCultures;
}

std::optional<Culture> cultureFromName(std::string_view name) {
  for (const Culture& c : kCultures) {
    if (sameName(c.name, name)) return c;
  }
  return std::nullopt;
}

Culture cultureFromLocale(const char* locale) {
  if (locale == nullptr) return defaultCulture();
  std::string_view name{locale};
  // The cut comes before the checks below, so "C.UTF-8" becomes "C" and ".UTF-8" becomes empty,
  // and both give the default.
  name = name.substr(0, std::min(name.find_first_of(".@"), name.size()));
  if (name.empty() || name == "C" || name == "POSIX") return defaultCulture();
  for (const Culture& c : localeCultures()) {
    if (sameName(c.name, name)) return c;
  }
  if (auto byLanguage = onlyCultureOfLanguage(languageOf(name))) return *byLanguage;
  return defaultCulture();
}

Culture cultureFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first non-empty variable settles it even when its value is unknown: LC_ALL=C with
    // LANG=de_DE gives en-US.
    if (value != nullptr && *value != '\0') return cultureFromLocale(value);
  }
  return defaultCulture();
}

}  // namespace qv::clock
