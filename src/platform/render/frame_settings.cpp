/*
 * Checks frame settings one group at a time and returns a message for the first problem found, so
 * later ones stay unreported until it is solved.
 */
#include "platform/render/frame_settings.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace qv::render {
namespace {

bool finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

}  // namespace

std::string describeFrameProblem(const FrameSettings& s) {
  if (s.viewportSize.x <= 0 || s.viewportSize.y <= 0 || s.viewportSize.x > 16384 ||
      s.viewportSize.y > 16384) {
    return fmt::format("viewport {}x{} is not drawable", s.viewportSize.x, s.viewportSize.y);
  }
  // Zero is allowed because it selects the viewport's pixels.
  if (s.overlaySize.x < 0 || s.overlaySize.y < 0) {
    return fmt::format("overlay size {}x{} is negative", s.overlaySize.x, s.overlaySize.y);
  }
  if (!finite(s.view) || !finite(s.projection)) return "camera matrices must be finite";
  const float sunLength = glm::length(s.directionToSun);
  // A vector this short has no usable direction. NaN needs the separate test, since comparing it
  // with the limit is false.
  if (!std::isfinite(sunLength) || sunLength < 1e-6F) return "the sun needs a direction";
  // Equal distances are refused too, as they leave a fog range of zero width.
  if (!std::isfinite(s.fogStart) || !std::isfinite(s.fogEnd) || s.fogEnd <= s.fogStart) {
    return fmt::format("fog must end ({}) beyond where it starts ({})", s.fogEnd, s.fogStart);
  }
  if (!std::isfinite(s.shadowRadius) || s.shadowRadius < 0.0F) {
    return fmt::format("shadow radius {} must be zero or positive", s.shadowRadius);
  }
  return {};
}

}  // namespace qv::render
