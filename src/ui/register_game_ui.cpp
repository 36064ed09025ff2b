/*
 * Passes one registry through the registerType of each UI component; a new component type needs
 * its own line here before scene files can name it by this route.
 */
#include "ui/register_game_ui.h"

#include "ui/base_ui.h"
#include "ui/dialog_ui.h"
#include "ui/hide_while_shown.h"
#include "ui/menu_turntable.h"
#include "ui/top_bar_ui.h"
#include "ui/ui_helping_hand.h"
#include "ui/ui_screens.h"

namespace quorvale {

void registerGameUiComponents(qv::scene::TypeRegistry& registry) {
  BaseUI::registerType(registry);
  UIScreens::registerType(registry);
  TopBarUI::registerType(registry);
  HideWhileShown::registerType(registry);
  UI_helpingHand::registerType(registry);
  DialogUI::registerType(registry);
  MenuTurntable::registerType(registry);
}

}  // namespace quorvale
