/*
 * Computes an overlap from the larger top-left and the smaller bottom-right corner.
 */
#include "platform/ui/rect.h"

#include <glm/common.hpp>

#include <algorithm>

namespace qv::ui {

Rect intersection(const Rect& a, const Rect& b) {
  const glm::vec2 lo{std::max(a.x, b.x), std::max(a.y, b.y)};
  const glm::vec2 hi{std::min(a.x + a.width, b.x + b.width),
                     std::min(a.y + a.height, b.y + b.height)};
  // Spans 0..10 and 20..30 give lo 20 and hi 10, raised to 20: width 0, not -10.
  return Rect::fromMinMax(lo, glm::max(lo, hi));
}

}  // namespace qv::ui
