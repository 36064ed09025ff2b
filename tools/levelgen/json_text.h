#pragma once
// Compact, stable JSON text: objects and arrays that fit in a line stay on one line, numbers
// are rounded to millimetres, so generated files read well and diff well.

#include <string>

#include <nlohmann/json.hpp>

namespace qv::levelgen {

// A number rounded to three decimals, written without a fraction when it is whole.
nlohmann::ordered_json rounded(float value);
nlohmann::ordered_json roundedVec(const float* values, int count);

std::string compactText(const nlohmann::ordered_json& value, int indent = 0);

}  // namespace qv::levelgen
