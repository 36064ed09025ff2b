#pragma once
// RectMask: the node's descendants are clipped to the node's rect (the upright box around it
// when animated): they draw only inside it and are hit only inside it. Masks nest by
// intersection. The node's own graphics are not clipped by its own mask.

#include "platform/ui/ui_element.h"

namespace qv::ui {

class RectMask : public UiElement {
 public:
  [[nodiscard]] UiKind uiKind() const override { return UiKind::rectMask; }
};

}  // namespace qv::ui
