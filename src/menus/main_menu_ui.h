#pragma once
// MainMenuUI: the main menu, screen 0 of the menu scene, and the menu scene's set-up each time
// that scene loads.
//
// When it is created it records the player's advertising consent as given if no decision is
// stored (nobody is asked). Before its first frame, in this order: it starts the ad package
// (once a decision is stored), lifts the global audio pause, switches the sound controller's
// listener back on, gives a fresh install its 500 coins ("FirstInstall" 0: "FirstInstall" = 1
// and "MyGold" = 500, replacing any balance), writes the coins into the garage's, the level
// selection's and its own coin label, registers itself as Game_Controller.ref_MainMenuUI, hides
// its three dialogs and starts the menu music.
//
// Buttons run the click sequence; "Exit" skips the click. After the wait, by name:
//   "Play"      screen 2 (mission and level selection) through ActionHandler::setUIScreen
//   "MoreApps"  the game's page in the app store, through the phone
//   "RateUs"    the same page
//   "Setting"   shows the settings dialog
//   "FreeCoins" shows the free-coins video dialog
//   "Exit"      shows the exit dialog (handed over by the top bar's Exit and the back key; the
//               menu has no Exit button of its own)
// Plays() asks for an interstitial first, then runs "Play".
//
// While it is hidden the top bar shows Back, and when it comes back the top bar shows Exit
// again: it swaps the top bar's buttons each time it is hidden and each time it is shown after
// having been hidden (the first show swaps nothing; the scene starts with Exit shown).

#include <string>
#include <string_view>

#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Label;
}

namespace quorvale {

class MainMenuUI : public BaseUI {
 public:
  qv::scene::Ref<qv::scene::Node> SettingDialouge;
  qv::scene::Ref<qv::scene::Node> ExitDialouge;
  qv::scene::Ref<qv::scene::Node> Video_Dialouge;            // free coins for a video
  qv::scene::Ref<qv::ui::Label> ref_car_selection_reward;    // on the vehicle garage
  qv::scene::Ref<qv::ui::Label> ref_level_selection_reward;  // on the level selection
  qv::scene::Ref<qv::ui::Label> ref_main_menue_reward;       // on the main menu itself

  MainMenuUI();

  // An interstitial, then the "Play" click sequence.
  void Plays();

  void onCreated() override;
  void onFirstFrame() override;
  void onEnabled() override;
  void onDisabled() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  void buttonAction(const std::string& name) override;
  [[nodiscard]] bool clicksFor(std::string_view name) const override;

 private:
  void startAds() const;
  void giveStartingCoins() const;
  void showCoins() const;
  void hideDialogs() const;
  // The screen the game controller asked the menu to open on (a level's Next), if any.
  void openRequestedScreen() const;
  void showDialog(const qv::scene::Ref<qv::scene::Node>& dialog, const char* what) const;
  void swapTopBarButtons() const;

  // Set while the menu has been hidden and not yet shown again.
  bool enable = false;
};

}  // namespace quorvale
