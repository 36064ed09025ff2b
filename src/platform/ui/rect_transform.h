#pragma once
// RectTransform: where a UI node sits inside its parent's rect.
//   anchorMin / anchorMax  fractions of the parent rect (0,0 top-left, 1,1 bottom-right); when
//                          they differ on an axis the node stretches with the parent there
//   pivot                  fractions of the node's own rect; position and scale refer to it
//   position               offset of the pivot from the anchor reference point (canvas units)
//   size                   added to the anchored span: the size itself when the anchors meet
// A node under a canvas without a RectTransform takes its parent's rect.

#include <glm/vec2.hpp>

#include "platform/ui/rect.h"
#include "platform/ui/ui_element.h"

namespace qv::ui {

class RectTransform : public UiElement {
 public:
  [[nodiscard]] UiKind uiKind() const override { return UiKind::rectTransform; }

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{100.0f, 100.0f};

  // This node's rect, in the parent's units. Negative sizes collapse to 0.
  [[nodiscard]] Rect computeRect(const Rect& parent) const;

  // Anchors both corners at `anchor` (the same point of the parent).
  void setAnchor(glm::vec2 anchor) {
    anchorMin = anchor;
    anchorMax = anchor;
  }
  // Both anchors spread over the whole parent, with no extra size: fills the parent.
  void stretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    position = {0.0f, 0.0f};
    size = {0.0f, 0.0f};
  }
};

}  // namespace qv::ui
