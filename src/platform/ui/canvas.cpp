/*
 * Works out how many window pixels one canvas unit takes and, from that, the canvas rect;
 * rectFor() reaches referenceScale() through scaleFor().
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace qv::ui {

namespace {

bool positive(glm::vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0.0f && v.y > 0.0f;
}

}  // namespace

float referenceScale(glm::vec2 windowPixels, glm::vec2 referenceResolution, float match) {
  if (!positive(windowPixels)) return 1.0f;
  if (!positive(referenceResolution)) referenceResolution = kDefaultReferenceResolution;
  match = std::isnan(match) ? 0.5f : std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(windowPixels.x / referenceResolution.x);
  const float logHeight = std::log2(windowPixels.y / referenceResolution.y);
  // For 3840x1080 against 1920x1080 the logarithms are 1 and 0, so match 0.5 gives 2^0.5, about
  // 1.41, where averaging the plain ratios would give 1.5.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::rectFor(glm::vec2 windowPixels) const {
  const glm::vec2 window = positive(windowPixels) ? windowPixels : kDefaultReferenceResolution;
  const glm::vec2 size = window / scaleFor(window);
  return {0.0f, 0.0f, size.x, size.y};
}

}  // namespace qv::ui
