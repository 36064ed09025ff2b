#pragma once
// What Image and Label share: a colour, whether pointers stop on it, and a tint that widgets
// (a button's pressed colour) multiply in at run time without touching the authored colour.

#include "platform/scene/value_types.h"
#include "platform/ui/ui_element.h"

namespace qv::ui {

class Graphic : public UiElement {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  [[nodiscard]] const Color& tint() const { return tint_; }
  void setTint(const Color& tint) { tint_ = tint; }
  // The colour drawn: the authored colour times the tint.
  [[nodiscard]] Color drawColor() const;

 private:
  Color tint_ = Color::white();
};

Color multiply(const Color& a, const Color& b);

}  // namespace qv::ui
