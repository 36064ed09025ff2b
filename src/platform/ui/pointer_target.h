#pragma once
// PointerTarget: a component that takes pointers routed by the UI system. Buttons and
// sliders are pointer targets; so are the vehicle pad's pedals and steering wheel. A pointer
// that lands on a node (or on a descendant that takes hits without a target of its own) goes
// to the node's first enabled target. The target keeps the pointer until it is lifted, even
// when it slides off, and each finger is routed on its own.

#include "platform/ui/pointer.h"
#include "platform/ui/ui_element.h"

namespace qv::ui {

class PointerTarget : public UiElement {
 public:
  [[nodiscard]] UiKind uiKind() const final { return UiKind::pointerTarget; }

  // Return false to let the press go (nothing else gets it: the pointer is spent).
  virtual bool onPointerDown(const PointerEvent& /*event*/) { return true; }
  // Each frame the captured pointer moved.
  virtual void onPointerDrag(const PointerEvent& /*event*/) {}
  // The pointer was lifted; `event.inside` tells whether over this target's rect.
  virtual void onPointerUp(const PointerEvent& /*event*/) {}
  // The press ended without a lift: the target was hidden, disabled or blocked, the pointer
  // vanished from the app's report, or the UI system was told to drop every pointer.
  virtual void onPointerCancel(PointerId /*id*/) {}
};

}  // namespace qv::ui
