#pragma once
// Registers the UI component types (Canvas, RectTransform, Image, Label, Button, Slider,
// UiAnimation, ModalBlocker, RectMask) with their scene-file fields and operations. Calling
// it again on the same registry does nothing.

#include "platform/scene/type_registry.h"

namespace qv::ui {

void registerUiComponents(scene::TypeRegistry& registry);

}  // namespace qv::ui
