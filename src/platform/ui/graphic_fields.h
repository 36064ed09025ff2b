#pragma once
// The scene-file fields every graphic type registers.

#include "platform/scene/type_registry.h"
#include "platform/ui/graphic.h"

namespace qv::ui {

template <class T>
void addGraphicFields(scene::TypeBuilder<T>& type) {
  type.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace qv::ui
