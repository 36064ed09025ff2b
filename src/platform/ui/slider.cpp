/*
 * Keeps a slider's value, its visuals and its listeners in step by sending value changes through
 * `apply`, which rounds, clamps, stores, refreshes the visuals and then notifies. Pointer
 * positions become a fraction along the rect and reach it through `setNormalizedValue`; a new
 * range or whole-number setting runs the stored value through it again. `min_` must not exceed
 * `max_`, as `std::clamp` requires, so `setRange` and `onCreated` put the pair in order before
 * calling it.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace qv::ui {

namespace {

std::string where(const scene::Component& c) {
  return c.attached() ? c.node().path() : std::string("(detached)");
}

bool vertical(SliderDirection d) {
  return d == SliderDirection::topToBottom || d == SliderDirection::bottomToTop;
}

// Fractions grow rightwards and downwards, so the directions whose minimum is at the right or
// bottom edge are the ones to flip.
bool reversed(SliderDirection d) {
  return d == SliderDirection::rightToLeft || d == SliderDirection::bottomToTop;
}

}  // namespace

float Slider::normalizedValue() const {
  // An empty range would otherwise divide by zero.
  if (max_ <= min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setValue(float value) {
  apply(value, true);
}

void Slider::setValueWithoutNotify(float value) {
  apply(value, false);
}

void Slider::setNormalizedValue(float normalized) {
  // `std::clamp` lets NaN through, so it is turned into the minimum here.
  if (std::isnan(normalized)) normalized = 0.0f;
  setValue(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::setRange(float minValue, float maxValue) {
  if (!std::isfinite(minValue) || !std::isfinite(maxValue)) {
    log::warningf("slider {}: range {}..{} refused", where(*this), minValue, maxValue);
    return;
  }
  if (minValue > maxValue) {
    log::warningf("slider {}: min {} above max {}; swapped", where(*this), minValue, maxValue);
    std::swap(minValue, maxValue);
  }
  min_ = minValue;
  max_ = maxValue;
  // With the value at 8, a new range of 0..5 moves it to 5 and notifies; a value already inside
  // stays put silently.
  apply(value_, true);
}

void Slider::setWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  apply(value_, true);
}

void Slider::addValueListener(std::function<void(float)> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Slider::apply(float value, bool notifyChange) {
  if (std::isnan(value)) {
    log::warningf("slider {}: NaN value refused", where(*this));
    return;
  }
  if (wholeNumbers_) value = std::round(value);
  // Clamping comes after rounding, so rounding cannot carry the value out of the range.
  value = std::clamp(value, min_, max_);
  // Compared after rounding: with whole numbers, a drag from 2.6 to 3.2 stays at 3 and notifies
  // nobody.
  const bool changed = value != value_;
  value_ = value;
  refreshVisuals();
  if (changed && notifyChange) notify();
}

void Slider::notify() {
  // A copy, because a listener may add another one and reallocate the vector during the loop. Each
  // call reads `value_` afresh, so if a listener sets the value, later listeners receive the newer
  // one.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) listener(value_);
  if (attached()) {
    if (scene::World* w = node().world()) {
      scene::invokeCalls(onValueChanged, w->registry(), scene::Value{value_});
    }
  }
}

void Slider::refreshVisuals() {
  const float n = normalizedValue();
  if (Image* fill = fillImage.getIfAlive()) fill->setFillAmount(n);
  if (RectTransform* h = handle.getIfAlive()) {
    const float along = reversed(direction) ? 1.0f - n : n;
    const int axis = vertical(direction) ? 1 : 0;
    // Both anchors get the same fraction, so the handle moves along the axis without stretching;
    // the other axis is untouched. For rightToLeft, a normalised value of 0.25 puts them at 0.75.
    h->anchorMin[axis] = along;
    h->anchorMax[axis] = along;
  }
}

void Slider::setFromPointer(const PointerEvent& event) {
  const float along = vertical(direction) ? event.normalized.y : event.normalized.x;
  setNormalizedValue(reversed(direction) ? 1.0f - along : along);
}

void Slider::onCreated() {
  // The scene file wrote the fields directly: put them in order without notifying.
  if (!std::isfinite(min_) || !std::isfinite(max_) || min_ > max_) {
    log::warningf("slider {}: bad range {}..{}; using 0..1", where(*this), min_, max_);
    min_ = 0.0f;
    max_ = 1.0f;
  }
  // `apply` refuses NaN and would leave it stored, so it is replaced first.
  if (std::isnan(value_)) value_ = min_;
  apply(value_, false);
}

bool Slider::onPointerDown(const PointerEvent& event) {
  // Refusing the press means the router makes no capture, so no drag follows.
  if (!interactable_) return false;
  setFromPointer(event);
  return true;
}

void Slider::onPointerDrag(const PointerEvent& event) {
  // Asked again on each move, since the slider may be made non-interactable while it is held.
  if (interactable_) setFromPointer(event);
}

void Slider::registerType(scene::TypeRegistry& registry) {
  registry.add<Slider>("Slider")
      .field("minValue", &Slider::min_)
      .field("maxValue", &Slider::max_)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers_)
      .field("interactable", &Slider::interactable_)
      .field("direction", &Slider::direction)
      .field("fillImage", &Slider::fillImage)
      .field("handle", &Slider::handle)
      .field("onValueChanged", &Slider::onValueChanged)
      .operation("SetValue", &Slider::setValue)
      .operation("SetValueWithoutNotify", &Slider::setValueWithoutNotify);
}

}  // namespace qv::ui
