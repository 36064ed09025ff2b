#pragma once
// Canvas: the root of a UI tree. Its rect is the whole window, measured in canvas units: the
// window's pixels divided by the canvas scale, which keeps a layout made for the reference
// resolution the same size relative to the screen ("scale with screen size").

#include <glm/vec2.hpp>

#include <cstdint>

#include "platform/ui/rect.h"
#include "platform/ui/ui_element.h"

namespace qv::ui {

inline constexpr glm::vec2 kDefaultReferenceResolution{1920.0f, 1080.0f};

// Pixels per canvas unit for a window. `match` blends between following the width (0) and
// the height (1) geometrically, so a window twice as wide and half as tall keeps scale 1 at
// 0.5. Bad values fall back: a non-positive reference to 1920x1080, a match outside 0..1 is
// clamped (NaN: 0.5), a non-positive window gives 1.
float referenceScale(glm::vec2 windowPixels, glm::vec2 referenceResolution, float match);

class Canvas : public UiElement {
 public:
  [[nodiscard]] UiKind uiKind() const override { return UiKind::canvas; }

  glm::vec2 referenceResolution = kDefaultReferenceResolution;
  float matchWidthOrHeight = 0.5f;
  // Canvases draw in increasing sort order; a higher one is on top and hit first.
  std::int32_t sortOrder = 0;

  [[nodiscard]] float scaleFor(glm::vec2 windowPixels) const {
    return referenceScale(windowPixels, referenceResolution, matchWidthOrHeight);
  }
  // The canvas rect in canvas units: top-left at 0, the window's size over the scale.
  [[nodiscard]] Rect rectFor(glm::vec2 windowPixels) const;
};

}  // namespace qv::ui
