/*
 * Multiplies the authored colour by the tint channel by channel, alpha included.
 */
#include "platform/ui/graphic.h"

namespace qv::ui {

Color multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Graphic::drawColor() const {
  return multiply(color, tint_);
}

}  // namespace qv::ui
