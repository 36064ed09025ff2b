/*
 * Resolves anchors, pivot, position and size against a parent rect, with one formula for fixed and
 * stretched nodes.
 */
#include "platform/ui/rect_transform.h"

#include <glm/common.hpp>

namespace qv::ui {

Rect RectTransform::computeRect(const Rect& parent) const {
  const glm::vec2 spanMin = parent.pointAt(anchorMin);
  const glm::vec2 spanMax = parent.pointAt(anchorMax);
  const glm::vec2 extent = glm::max(spanMax - spanMin + size, glm::vec2(0.0f));
  const glm::vec2 reference = spanMin + (spanMax - spanMin) * pivot;
  // Parent width 200, anchors and pivot 0.5, size 100: the reference is 100 and the left edge 50.
  const glm::vec2 topLeft = reference + position - extent * pivot;
  return {topLeft.x, topLeft.y, extent.x, extent.y};
}

}  // namespace qv::ui
