#pragma once
// The base of every UI component. The layout pass visits every component of every UI node
// each frame; asking the family and a switch on the kind replace a chain of casts.

#include <cstdint>

#include "platform/scene/component.h"

namespace qv::ui {

enum class UiKind : std::uint8_t {
  canvas,
  rectTransform,
  image,
  label,
  pointerTarget,
  animation,
  modalBlocker,
  rectMask
};

inline constexpr scene::ComponentFamily kUiElements{"UI element"};

class UiElement : public scene::Component {
 public:
  [[nodiscard]] virtual UiKind uiKind() const = 0;
  [[nodiscard]] const scene::ComponentFamily* family() const final { return &kUiElements; }
  // The component as a UI element, or null: no dynamic_cast on the per-frame path.
  [[nodiscard]] static UiElement* of(scene::Component& c) {
    return c.family() == &kUiElements ? static_cast<UiElement*>(&c) : nullptr;
  }
};

}  // namespace qv::ui
