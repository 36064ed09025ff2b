/*
 * Holds the fill amount to 0..1 through clampFill(), shared by setter and getter.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphic_fields.h"

namespace qv::ui {

float clampFill(float amount) {
  // NaN is tested first because std::clamp would return it unchanged.
  return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::setFillAmount(float amount) {
  fillAmount_ = clampFill(amount);
}

void Image::registerType(scene::TypeRegistry& registry) {
  auto type = registry.add<Image>("Image");
  addGraphicFields(type);
  // The "fillAmount" field is bound to the member and so bypasses the setter; onCreated() and
  // fillAmount() clamp what arrives that way.
  type.field("sprite", &Image::sprite)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("fillAmount", &Image::fillAmount_)
      .field("preserveAspect", &Image::preserveAspect)
      .operation("SetFillAmount", &Image::setFillAmount);
}

}  // namespace qv::ui
