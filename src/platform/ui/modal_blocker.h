#pragma once
// ModalBlocker: while its node is shown and it is enabled, every pointer that does not land on
// the node or its descendants is swallowed (a confirmation dialog over the menu). The topmost
// blocker (the last one drawn) wins when several are shown.

#include "platform/ui/ui_element.h"

namespace qv::ui {

class ModalBlocker : public UiElement {
 public:
  [[nodiscard]] UiKind uiKind() const override { return UiKind::modalBlocker; }
};

}  // namespace qv::ui
