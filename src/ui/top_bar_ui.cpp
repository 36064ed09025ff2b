/*
 * Routes top-bar presses and the device back key to the screen stack, the main menu or the store
 * page. A press enters through ButtonClicked and comes back from the base sequence as a name in
 * buttonAction, while the back key is polled in onFrame and calls the same helpers directly. The
 * stack and the menu are looked up on each use, so either may be absent, at the cost of a warning
 * and a dropped request.
 */
#include "ui/top_bar_ui.h"

#include <utility>

#include "core/action_handler.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/listener.h"
#include "platform/ads/ad_mediation.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"
#include "ui/main_menu_link.h"
#include "ui/scene_access.h"
#include "ui/store_page.h"
#include "ui/ui_screens.h"

namespace quorvale {
namespace {

// Subscribing and unsubscribing both build their listener here, so the two name the same method
// and object.
Listener<> refreshListener(TopBarUI& bar) {
  return Listener<>::of<&TopBarUI::UpdateTopbar>(bar);
}

}  // namespace

void TopBarUI::onFirstFrame() {
  Game_Controller::Instance().ref_TopBarUI = this;
  // Only a warning: ChangeButton tests each reference itself and skips the one that is missing.
  if (!BackButton.alive() || !ExitButton.alive()) {
    qv::log::warningf("{}: BackButton is {} and ExitButton is {}; the swap needs both", describe(),
                      BackButton.describe(), ExitButton.describe());
  }
}

void TopBarUI::onEnabled() {
  ActionHandler::ref_UpdateUI.subscribe(refreshListener(*this));
}

void TopBarUI::onDisabled() {
  ActionHandler::ref_UpdateUI.unsubscribe(refreshListener(*this));
}

void TopBarUI::ButtonClicked(std::string name) {
  requestRewardedVideo();
  if (Constants::isDialougeScreen) return;
  // The qualified call runs the base sequence; an unqualified one would enter this override again
  // and never end.
  BaseUI::ButtonClicked(std::move(name));
}

void TopBarUI::requestRewardedVideo() {
  auto* ads = world().service<qv::ads::AdMediation>();
  if (ads == nullptr) {
    qv::log::warningf("{}: there is no ad package to ask for a rewarded video", describe());
    return;
  }
  // The video may end after this scene has gone; then there is only the log line to write.
  ads->showRewardedVideo([self = qv::scene::Ref<TopBarUI>(this)](bool completed) {
    // Resolved when the video ends, not when it was asked for, which is why the callback holds a
    // Ref and not a plain this.
    if (TopBarUI* bar = self.getIfAlive()) {
      bar->CompleteMethod(completed);
    } else {
      logRewardGiven(completed);
    }
  });
}

void TopBarUI::CompleteMethod(bool completed) {
  logRewardGiven(completed);
}

void TopBarUI::buttonAction(const std::string& name) {
  if (name == "Back") {
    back();
  } else if (name == "Store") {
    showScreen(screens::kGarage);
  } else if (name == "IAP") {
    showScreen(screens::kStore);
  } else if (name == "Exit") {
    exitToMainMenu();
  } else if (name == "MoreApps") {
    openStorePage(*this);
  }
  // "Achivements" has no screen behind it yet; it and unknown names do nothing.
}

void TopBarUI::ChangeButton() {
  // Read once, before either node changes, because exitShown() would give the opposite answer
  // after the next line. Back's own state is not consulted: if both were shown, one call hides
  // Exit and leaves Back shown, so the pair is in step again.
  const bool exit = exitShown();
  if (auto* node = ExitButton.getIfAlive()) node->setShown(!exit);
  if (auto* node = BackButton.getIfAlive()) node->setShown(exit);
}

bool TopBarUI::exitShown() const {
  const auto* node = ExitButton.getIfAlive();
  return node != nullptr && node->shown();
}

void TopBarUI::onFrame() {
  const auto* input = world().service<qv::input::Input>();
  if (input == nullptr || !input->backKeyHeld()) return;
  // The key does not pass through this class's ButtonClicked, so the click is played here and no
  // video is requested.
  playButtonClick();
  if (exitShown()) {
    exitToMainMenu();
  } else {
    back();
  }
}

void TopBarUI::back() const {
  const auto& stack = Game_Controller::Instance().ref_UIScreens;
  if (!stack.alive()) {
    qv::log::warningf("{}: Back with no screen stack registered", describe());
    return;
  }
  stack->BackPressed();
}

void TopBarUI::showScreen(std::int32_t screenIndex) const {
  const auto& stack = Game_Controller::Instance().ref_UIScreens;
  if (!stack.alive()) {
    qv::log::warningf("{}: cannot show screen {}: no screen stack is registered", describe(),
                      screenIndex);
    return;
  }
  // The index is not checked here; setScreen refuses one that picks no live screen and keeps the
  // current one.
  stack->setScreen(screenIndex);
}

void TopBarUI::exitToMainMenu() const {
  BaseUI* menu = registeredMainMenu();
  if (menu == nullptr) {
    qv::log::warningf("{}: Exit with no main menu registered", describe());
    return;
  }
  menu->ButtonClicked("Exit");
}

void TopBarUI::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<TopBarUI>("TopBarUI")
      .field("BackButton", &TopBarUI::BackButton)
      .field("ExitButton", &TopBarUI::ExitButton)
      .field("Gold_text", &TopBarUI::Gold_text)
      .field("Gems_Text", &TopBarUI::Gems_Text)
      .operation("ButtonClicked", &BaseUI::ButtonClicked)
      .operation("CompleteMethod", &TopBarUI::CompleteMethod)
      .operation("ChangeButton", &TopBarUI::ChangeButton)
      .operation("UpdateTopbar", &TopBarUI::UpdateTopbar);
}

}  // namespace quorvale
