/*
 * Converts typed text to a preference value, or to a sentence saying why it was refused. Both
 * number parsers drop one leading plus, convert, and accept the result only if the conversion used
 * up the whole text. parseValue picks the parser by type and rewraps its outcome.
 */
#include "platform/prefs/value_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>
#include "platform/compat/from_chars.h"

namespace qv::prefs {

namespace {

// from_chars refuses a leading '+', which people type; accept exactly one before a digit or dot.
std::string_view withoutPlus(std::string_view text) {
  // Stripping the plus from "+-5" would let it pass as "-5". A lone "+" is left for the parser to
  // refuse.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    return text.substr(1);
  }
  return text;
}

}  // namespace

Parsed<std::int32_t> parseInt32(std::string_view text) {
  const std::string_view digits = withoutPlus(text);
  std::int32_t value = 0;
  const auto [end, ec] = qv::fromChars(digits.data(), digits.data() + digits.size(), value);
  // Tested first so that "3000000000" is reported as out of range, not as malformed.
  if (ec == std::errc::result_out_of_range) {
    return fmt::format("'{}' is outside the 32-bit int range [-2147483648, 2147483647]", text);
  }
  // For "5.0" the conversion stops at the dot, so `end` falls short and the text is refused.
  if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
    return fmt::format("'{}' is not a whole number", text);
  }
  return value;
}

Parsed<float> parseFloat32(std::string_view text) {
  const std::string_view number = withoutPlus(text);
  float value = 0.f;
  const auto [end, ec] = qv::fromChars(number.data(), number.data() + number.size(), value,
                                       std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    return fmt::format("'{}' is outside the float range", text);
  }
  if (number.empty() || ec != std::errc{} || end != number.data() + number.size()) {
    return fmt::format("'{}' is not a number", text);
  }
  // The general format also reads "inf" and "nan" without an error, so they need their own test.
  if (!std::isfinite(value)) return fmt::format("'{}' is not a finite number", text);
  return value;
}

Parsed<PrefValue> parseValue(PrefType type, std::string_view text) {
  switch (type) {
    case PrefType::int32: {
      auto parsed = parseInt32(text);
      if (auto* error = std::get_if<std::string>(&parsed)) return std::move(*error);
      return PrefValue{std::get<std::int32_t>(parsed)};
    }
    case PrefType::float32: {
      auto parsed = parseFloat32(text);
      if (auto* error = std::get_if<std::string>(&parsed)) return std::move(*error);
      return PrefValue{std::get<float>(parsed)};
    }
    case PrefType::string:
      // The explicit PrefValue matters: a bare std::string would select the error alternative.
      return PrefValue{std::string(text)};
  }
  return std::string("unknown type");
}

}  // namespace qv::prefs
