/*
 * Sets up the menu scene and turns its button names into screens and dialogs. Creation settles the
 * consent record, the first frame does the rest of the set-up in a fixed order, and later presses
 * arrive through buttonAction() by name. Coins live in the preference store, while the game
 * controller carries the reference to this menu and the screen to open on. Showing and hiding the
 * menu drives the top bar through the `enable` flag.
 */
#include "menus/main_menu_ui.h"

#include <string>
#include <utility>

#include "core/action_handler.h"
#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/sound_request.h"
#include "platform/ads/ad_mediation.h"
#include "platform/audio/audio_device.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"
#include "ui/main_menu_link.h"
#include "ui/store_page.h"
#include "ui/top_bar_ui.h"
#include "ui/ui_screens.h"

namespace quorvale {

MainMenuUI::MainMenuUI() {
  // The lambda converts to BaseUI* here, where MainMenuUI is a complete type, so users of the
  // accessor need not include its header.
  installMainMenuAccess([](MainMenuUI& menu) -> BaseUI* { return &menu; });
}

void MainMenuUI::onCreated() {
  auto* ads = world().service<qv::ads::AdMediation>();
  if (ads == nullptr) {
    qv::log::warningf("{}: there is no ad package to record consent with", describe());
    return;
  }
  // A decision already stored is left alone. This has to happen before startAds(), which
  // initialises nothing while no decision is recorded.
  if (!ads->consentRecorded()) ads->recordConsent(true);
}

void MainMenuUI::onFirstFrame() {
  startAds();
  if (auto* audio = world().service<qv::audio::AudioDevice>()) audio->setGlobalPause(false);
  requestSound(SoundRequest::listenerOn);
  // Must precede showCoins(), or a fresh install would see 0 in its coin labels until they are
  // next written.
  giveStartingCoins();
  showCoins();
  Game_Controller::Instance().ref_MainMenuUI = this;
  hideDialogs();
  if (!requestSound(SoundRequest::startMusic)) {
    qv::log::warningf("{}: no sound controller is registered to play the menu music", describe());
  }
  // Comes last, so the menu is fully set up and registered before another screen may replace it.
  openRequestedScreen();
}

void MainMenuUI::openRequestedScreen() const {
  auto& controller = Game_Controller::Instance();
  // Reading also resets the request, so it is honoured once and the next menu load stays on the
  // main menu.
  const std::int32_t screen = std::exchange(controller.menuScreenOnStart, screens::kMainMenu);
  if (screen != screens::kMainMenu) ActionHandler::setUIScreen(screen);
}

void MainMenuUI::startAds() const {
  auto* ads = world().service<qv::ads::AdMediation>();
  if (ads != nullptr && ads->consentRecorded()) ads->initialise();
}

void MainMenuUI::giveStartingCoins() const {
  auto& prefs = world().requireService<qv::prefs::PrefStore>();
  // The flag, not the balance, decides: a player who has spent everything down to 0 gets no second
  // gift.
  if (prefs.getInt(keys::kFirstInstall, 0) != 0) return;
  prefs.setInt(keys::kFirstInstall, 1);
  prefs.setInt(keys::kMyGold, keys::kStartingGold);
}

void MainMenuUI::showCoins() const {
  const auto& prefs = world().requireService<qv::prefs::PrefStore>();
  for (const auto* label :
       {&ref_car_selection_reward, &ref_level_selection_reward, &ref_main_menue_reward}) {
    const std::string coins = std::to_string(prefs.getInt(keys::kMyGold, 0));
    if (auto* l = label->getIfAlive()) {
      l->setText(coins);
    } else {
      qv::log::warningf("{}: a coin label is {}", describe(), label->describe());
    }
  }
}

void MainMenuUI::hideDialogs() const {
  for (const auto* dialog : {&Video_Dialouge, &SettingDialouge, &ExitDialouge}) {
    if (auto* node = dialog->getIfAlive()) node->setShown(false);
  }
}

void MainMenuUI::onEnabled() {
  // `enable` is false on the first show, so nothing is swapped then. Hiding sets it and the next
  // show clears it, which keeps the swaps in pairs.
  if (!enable) return;
  swapTopBarButtons();
  enable = false;
}

void MainMenuUI::onDisabled() {
  // Going with its scene: there is no top bar left to keep in step (the game controller may
  // be gone too, when the whole world shuts down).
  if (destroying()) return;
  swapTopBarButtons();
  enable = true;
}

void MainMenuUI::swapTopBarButtons() const {
  // ChangeButton() is not told which button to show, so an unpaired call would leave the top bar
  // out of step.
  if (TopBarUI* bar = Game_Controller::Instance().ref_TopBarUI.getIfAlive()) bar->ChangeButton();
}

void MainMenuUI::Plays() {
  // The advert is optional: without the package, "Play" still runs.
  if (auto* ads = world().service<qv::ads::AdMediation>()) {
    ads->showInterstitial();
  } else {
    qv::log::warningf("{}: there is no ad package to ask for an interstitial", describe());
  }
  ButtonClicked("Play");
}

bool MainMenuUI::clicksFor(std::string_view name) const {
  return name != "Exit";
}

// A name not listed here does nothing.
void MainMenuUI::buttonAction(const std::string& name) {
  if (name == "Play") {
    ActionHandler::setUIScreen(screens::kLevelSelection);
  } else if (name == "MoreApps" || name == "RateUs") {
    openStorePage(*this);
  } else if (name == "Setting") {
    showDialog(SettingDialouge, "SettingDialouge");
  } else if (name == "FreeCoins") {
    showDialog(Video_Dialouge, "Video_Dialouge");
  } else if (name == "Exit") {
    showDialog(ExitDialouge, "ExitDialouge");
  }
}

void MainMenuUI::showDialog(const qv::scene::Ref<qv::scene::Node>& dialog, const char* what) const {
  if (auto* node = dialog.getIfAlive()) {
    node->setShown(true);
  } else {
    // `what` names the field in the log, as the reference itself may point to nothing.
    qv::log::warningf("{}: {} is {}", describe(), what, dialog.describe());
  }
}

void MainMenuUI::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<MainMenuUI>("MainMenuUI")
      .field("SettingDialouge", &MainMenuUI::SettingDialouge)
      .field("ExitDialouge", &MainMenuUI::ExitDialouge)
      .field("Video_Dialouge", &MainMenuUI::Video_Dialouge)
      .field("ref_car_selection_reward", &MainMenuUI::ref_car_selection_reward)
      .field("ref_level_selection_reward", &MainMenuUI::ref_level_selection_reward)
      .field("ref_main_menue_reward", &MainMenuUI::ref_main_menue_reward)
      .operation("ButtonClicked", &BaseUI::ButtonClicked)
      .operation("Plays", &MainMenuUI::Plays);
}

}  // namespace quorvale
