/*
 * Small free functions that turn floats into text or whole numbers and pass ad settings on to the
 * ad service, doing nothing when the world has no such service.
 */
#include "gameplay/gameplay_access.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/ads/ad_mediation.h"
#include "platform/scene/world.h"

namespace quorvale {

std::string numberText(float value) {
  return fmt::format("{}", value);
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4; NaN gives 0.
std::int32_t roundToWhole(float value) {
  if (std::isnan(value)) return 0;
  const float rounded = std::nearbyint(value);
  // 2147483648 is one past the int maximum, hence >=, while its negative still fits, hence the
  // strict < below.
  if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

void holdAdsForLevelStart(const qv::scene::Component& component) {
  if (auto* ads = component.world().service<qv::ads::AdMediation>()) {
    ads->holdFullScreenFor(kLevelStartAdQuietSeconds);
  }
}

void setAdPlayCheck(const qv::scene::Component& component, std::function<bool()> playIsLive) {
  if (auto* ads = component.world().service<qv::ads::AdMediation>()) {
    ads->setPlayCheck(std::move(playIsLive));
  }
}

}  // namespace quorvale
