#pragma once
// Image: a sprite (or, with no sprite, a plain rectangle) in its node's rect, optionally cut
// by a fill: a gauge fills horizontally or vertically, a countdown ring radially. The cut is
// geometric (fill 0.5 horizontal draws the left half), so the draw list carries the cut shape.

#include "platform/scene/type_registry.h"
#include "platform/scene/value_types.h"
#include "platform/ui/graphic.h"

namespace qv::ui {

enum class FillMethod { none, horizontal, vertical, radial };

// Where the fill starts. `automatic` is left for horizontal, bottom for vertical and top for
// radial fills; an origin that does not fit the method (top for horizontal) counts as automatic.
enum class FillOrigin { automatic, left, right, top, bottom };

// Clamps a fill amount to 0..1, NaN to 0.
float clampFill(float amount);

class Image : public Graphic {
 public:
  [[nodiscard]] UiKind uiKind() const override { return UiKind::image; }

  SpriteRef sprite;
  FillMethod fillMethod = FillMethod::none;
  FillOrigin fillOrigin = FillOrigin::automatic;
  bool fillClockwise = true;
  // Fit the sprite inside the rect, centred, keeping its width-to-height ratio. Needs the
  // sprite's size: the UI system asks its sprite size lookup (none set: fills the rect).
  bool preserveAspect = false;

  // Always within 0..1, also for a value a scene file set before the creation step ran.
  [[nodiscard]] float fillAmount() const { return clampFill(fillAmount_); }
  // Clamped to 0..1; NaN counts as 0.
  void setFillAmount(float amount);

  // Scene files set "fillAmount" too; the value is clamped the same way.
  static void registerType(scene::TypeRegistry& registry);

  void onCreated() override { setFillAmount(fillAmount_); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace qv::ui

namespace qv::scene {
template <>
struct EnumNames<ui::FillMethod> {
  static constexpr std::array values{
      std::pair{"none", ui::FillMethod::none}, std::pair{"horizontal", ui::FillMethod::horizontal},
      std::pair{"vertical", ui::FillMethod::vertical}, std::pair{"radial", ui::FillMethod::radial}};
};
template <>
struct EnumNames<ui::FillOrigin> {
  static constexpr std::array values{
      std::pair{"automatic", ui::FillOrigin::automatic}, std::pair{"left", ui::FillOrigin::left},
      std::pair{"right", ui::FillOrigin::right}, std::pair{"top", ui::FillOrigin::top},
      std::pair{"bottom", ui::FillOrigin::bottom}};
};
}  // namespace qv::scene
