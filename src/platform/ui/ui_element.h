#pragma once
// The base of every UI component. The layout pass visits every component of every UI node
// each frame; one cast to this base and a switch on the kind replace a chain of casts.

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

class UiElement : public scene::Component {
 public:
  [[nodiscard]] virtual UiKind uiKind() const = 0;
};

}  // namespace qv::ui
