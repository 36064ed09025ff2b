#pragma once
// Reading values typed by a person (the command line): strict, whole-text, no silent rounding.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/pref_value.h"

namespace qv::prefs {

// Either the parsed value or a one-line reason it was refused.
template <typename T>
using Parsed = std::variant<T, std::string>;

// Optional sign then decimal digits only; "5.0", "1e3", " 5" and values outside 32 bits are
// refused.
Parsed<std::int32_t> parseInt32(std::string_view text);

// A finite decimal number that fits a float ("0.5", "-3", "1e-3"); nan, inf, hex and values that
// overflow or underflow to zero are refused.
Parsed<float> parseFloat32(std::string_view text);

// Parses `text` as `type`; strings are taken as they are.
Parsed<PrefValue> parseValue(PrefType type, std::string_view text);

}  // namespace qv::prefs
