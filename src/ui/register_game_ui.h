#pragma once
// Registers the screen framework's components (BaseUI, UIScreens, TopBarUI, UI_helpingHand,
// DialogUI, MenuTurntable) with their fields and operations, so scene files can name them.

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

void registerGameUiComponents(qv::scene::TypeRegistry& registry);

}  // namespace quorvale
