#include "gameplay/gameplay_access.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace quorvale {

std::string numberText(float value) {
  return fmt::format("{}", value);
}

std::int32_t roundToWhole(float value) {
  if (std::isnan(value)) return 0;
  const float rounded = std::nearbyint(value);
  if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

}  // namespace quorvale
