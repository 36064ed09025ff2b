/*
 * Converts preference values to and from their type names and text, and compares them. The other
 * functions rest on typeOf, or on the variant index behind it.
 */
#include "platform/prefs/pref_value.h"
#include "platform/compat/bit_cast.h"

#include <fmt/format.h>

#include <bit>

namespace qv::prefs {

// Reordering either PrefType or the variant's alternatives alone would mislabel every value.
PrefType typeOf(const PrefValue& value) {
  return static_cast<PrefType>(value.index());
}

std::string_view typeName(PrefType type) {
  switch (type) {
    case PrefType::int32:
      return "int";
    case PrefType::float32:
      return "float";
    case PrefType::string:
      return "string";
  }
  return "unknown";
}

// Compares against typeName, so the two cannot drift apart; the match is exact, and "Int" or
// "unknown" gives nullopt.
std::optional<PrefType> parseTypeName(std::string_view name) {
  for (PrefType type : {PrefType::int32, PrefType::float32, PrefType::string}) {
    if (typeName(type) == name) return type;
  }
  return std::nullopt;
}

std::string floatText(float value) {
  return fmt::format("{}", value);
}

std::string valueText(const PrefValue& value) {
  switch (typeOf(value)) {
    case PrefType::int32:
      return fmt::format("{}", std::get<std::int32_t>(value));
    case PrefType::float32:
      return floatText(std::get<float>(value));
    case PrefType::string:
      return std::get<std::string>(value);
  }
  return {};
}

// The index check comes first because std::get<float>(b) throws when b holds another type.
bool sameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return qv::bitCast<std::uint32_t>(*fa) == qv::bitCast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace qv::prefs
