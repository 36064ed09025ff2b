#pragma once
// Slider: a value between min and max set by dragging along the slider's rect; a tap jumps
// to the tapped position. The fill image's fill amount and the handle's anchor follow the
// normalised value.
//
// Notification: `onValueChanged` (and the listeners) run whenever the value really changes,
// with the new value as the binding's argument when the binding gives none of its own.
// `setValue` from code notifies too, like a drag does, so a settings screen that loads a
// saved volume should call `setValueWithoutNotify` to avoid saving it straight back.

#include <functional>
#include <vector>

#include "platform/scene/call.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"

namespace qv::ui {

// Which end of the rect is the minimum: leftToRight puts min at the left edge.
enum class SliderDirection { leftToRight, rightToLeft, topToBottom, bottomToTop };

class Slider : public PointerTarget {
 public:
  SliderDirection direction = SliderDirection::leftToRight;
  scene::Ref<Image> fillImage;
  scene::Ref<RectTransform> handle;
  std::vector<scene::Call> onValueChanged;

  [[nodiscard]] float value() const { return value_; }
  [[nodiscard]] float minValue() const { return min_; }
  [[nodiscard]] float maxValue() const { return max_; }
  [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
  // 0 at min, 1 at max; 0 when min and max are equal.
  [[nodiscard]] float normalizedValue() const;
  [[nodiscard]] bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }

  // Clamped to min..max (rounded first with whole numbers); NaN is refused with a warning.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  void setNormalizedValue(float normalized);
  // Swaps a reversed pair (with a warning); the value is re-clamped and notifies if it moves.
  void setRange(float minValue, float maxValue);
  void setWholeNumbers(bool wholeNumbers);

  void addValueListener(std::function<void(float)> listener);

  static void registerType(scene::TypeRegistry& registry);

  void onCreated() override;
  bool onPointerDown(const PointerEvent& event) override;
  void onPointerDrag(const PointerEvent& event) override;

 private:
  void apply(float value, bool notify);
  void setFromPointer(const PointerEvent& event);
  void refreshVisuals();
  void notify();

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  bool interactable_ = true;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace qv::ui

namespace qv::scene {
template <>
struct EnumNames<ui::SliderDirection> {
  static constexpr std::array values{std::pair{"leftToRight", ui::SliderDirection::leftToRight},
                                     std::pair{"rightToLeft", ui::SliderDirection::rightToLeft},
                                     std::pair{"topToBottom", ui::SliderDirection::topToBottom},
                                     std::pair{"bottomToTop", ui::SliderDirection::bottomToTop}};
};
}  // namespace qv::scene
