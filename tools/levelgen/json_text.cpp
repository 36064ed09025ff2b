/*
 * Writes JSON as text that breaks only where a value would overrun the line; floats go through the
 * rounding helpers first, so the text holds short numbers.
 */
#include "levelgen/json_text.h"

#include <cmath>

namespace qv::levelgen {
namespace {

constexpr std::size_t kLineWidth = 110;

}  // namespace

nlohmann::ordered_json rounded(float value) {
  // Rounding happens in double, since 0.1f widened would otherwise print as 0.10000000149.
  const double r = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
  // Whole numbers become integers so that 3 prints without ".0"; the bound keeps the cast within
  // range.
  if (r == std::floor(r) && std::abs(r) < 1e9) return static_cast<long long>(r);
  return r;
}

nlohmann::ordered_json roundedVec(const float* values, int count) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (int i = 0; i < count; ++i) out.push_back(rounded(values[i]));
  return out;
}

std::string compactText(const nlohmann::ordered_json& value, int indent) {
  const std::string flat = value.dump();
  // The indent counts towards the 110 columns, but a key before the value does not. Scalars and
  // empty containers stay flat at any length.
  if (!value.is_structured() || value.empty() ||
      flat.size() + static_cast<std::size_t>(indent) <= kLineWidth) {
    return flat;
  }
  const std::string pad(static_cast<std::size_t>(indent + 1), ' ');
  std::string out;
  if (value.is_array()) {
    out = "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      out += pad + compactText(value[i], indent + 1);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    return out + std::string(static_cast<std::size_t>(indent), ' ') + "]";
  }
  out = "{\n";
  std::size_t i = 0;
  for (auto it = value.begin(); it != value.end(); ++it, ++i) {
    out +=
        pad + nlohmann::ordered_json(it.key()).dump() + ": " + compactText(it.value(), indent + 1);
    out += i + 1 < value.size() ? ",\n" : "\n";
  }
  return out + std::string(static_cast<std::size_t>(indent), ' ') + "}";
}

}  // namespace qv::levelgen
