#pragma once
// How this layer reaches the main menu. MainMenuUI belongs to the menus layer, above this one,
// so the top bar cannot name its type; the main menu installs this link when it is
// constructed, and the top bar then hands it names ("Exit") as a click-sequence screen.

#include "ui/base_ui.h"

namespace quorvale {

class MainMenuUI;

using MainMenuAccess = BaseUI* (*)(MainMenuUI&);

void installMainMenuAccess(MainMenuAccess access);

// The main menu registered as Game_Controller::Instance().ref_MainMenuUI, if it is alive;
// null when none is registered, it was destroyed, or no main menu was ever made.
BaseUI* registeredMainMenu();

}  // namespace quorvale
