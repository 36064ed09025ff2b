#pragma once
// What one preference key can hold: exactly one 32-bit int, 32-bit float or string.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qv::prefs {

enum class PrefType : std::uint8_t { int32, float32, string };

// The variant index matches PrefType, so typeOf() is a cast.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// One line of a listing: the key, its type and the value as text.
struct PrefEntry {
  std::string key;
  PrefType type;
  std::string text;
  friend bool operator==(const PrefEntry&, const PrefEntry&) = default;
};

PrefType typeOf(const PrefValue& value);

// "int", "float" or "string": the names the command line and the file use.
std::string_view typeName(PrefType type);
std::optional<PrefType> parseTypeName(std::string_view name);

// Ints in decimal, floats in the shortest text that reads back to the same float, strings as is.
std::string valueText(const PrefValue& value);
std::string floatText(float value);

// Same type and same bits (so -0.f differs from 0.f and a NaN equals itself).
bool sameValue(const PrefValue& a, const PrefValue& b);

}  // namespace qv::prefs
