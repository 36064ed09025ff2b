/*
 * Ties the UI component types to the names and fields that scene files use. Canvas and
 * RectTransform have their fields listed here, five types list their own through `registerType`,
 * and the blocker and the mask are added by name alone.
 */
#include "platform/ui/register_ui.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_blocker.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_animation.h"

namespace qv::ui {

void registerUiComponents(scene::TypeRegistry& registry) {
  // Canvas stands for the whole set: a registry that already holds it is left as it is, and none
  // of the other types is added.
  if (registry.find(std::type_index(typeid(Canvas)))) return;
  registry.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder);
  registry.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("position", &RectTransform::position)
      .field("size", &RectTransform::size);
  Image::registerType(registry);
  Label::registerType(registry);
  Button::registerType(registry);
  Slider::registerType(registry);
  UiAnimation::registerType(registry);
  registry.add<ModalBlocker>("ModalBlocker");
  registry.add<RectMask>("RectMask");
}

}  // namespace qv::ui
