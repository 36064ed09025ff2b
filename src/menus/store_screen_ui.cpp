/*
 * Runs the store screen as a set of tabs plus a few dialogs. Each show hides leftover dialog
 * parts, registers the screen with Game_Controller and returns to the opening tab. Tab, item and
 * named button presses go through startClickSequence to a private handler, while continueBtn
 * requests the click sound and changes screen directly. Both the reset and a tab press change tabs
 * through setTabSelected, after checking the index themselves.
 */
#include "menus/store_screen_ui.h"

#include <string>

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/sound_request.h"
#include "platform/log/log.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "ui/scene_access.h"
#include "ui/ui_screens.h"

namespace quorvale {
namespace {

void showScreen(const qv::scene::Component& owner, std::int32_t index) {
  if (UIScreens* stack = Game_Controller::Instance().ref_UIScreens.getIfAlive()) {
    stack->setScreen(index);
  } else {
    qv::log::errorf("{}: no screen stack is registered to show screen {}", owner.describe(), index);
  }
}

}  // namespace

void Store_ScreenUI::onEnabled() {
  setShown(*this, LoadingScreen, false, "LoadingScreen");
  setShown(*this, congrats_Dialouge_Btns, false, "congrats_Dialouge_Btns");
  setShown(*this, not_Enough_Cash_Dialouge_Btns, false, "not_Enough_Cash_Dialouge_Btns");
  Game_Controller::Instance().ref_Store_ScreenUI = this;
  resetTabs();
}

void Store_ScreenUI::onFirstFrame() {
  setShown(*this, videoBtn, false, "videoBtn");
}

void Store_ScreenUI::resetTabs() {
  // The first test ensures that tab 1 exists, the second that each button has a panel. Three
  // buttons with two panels fail the second, and the tabs stay as they were; spare panels pass and
  // are not touched by the loop.
  if (ref_Btns.size() <= static_cast<std::size_t>(kOpeningTab) ||
      ref_Pannles.size() < ref_Btns.size()) {
    qv::log::errorf(
        "{}: the store needs at least two tab buttons and a panel for each; it has "
        "{} buttons and {} panels",
        describe(), ref_Btns.size(), ref_Pannles.size());
    return;
  }
  currentpannel = kOpeningTab;
  previouspannel = 0;
  for (std::size_t tab = 0; tab < ref_Btns.size(); ++tab) {
    setTabSelected(static_cast<std::int32_t>(tab), tab == static_cast<std::size_t>(kOpeningTab));
  }
}

// The caller must pass a tab that is valid in both lists. A missing node or Button is logged, and
// the panel is still shown or hidden.
void Store_ScreenUI::setTabSelected(std::int32_t tab, bool selected) const {
  const auto index = static_cast<std::size_t>(tab);
  if (auto* node = ref_Btns[index].getIfAlive(); node != nullptr) {
    if (auto* button = node->getComponent<qv::ui::Button>()) {
      button->setInteractable(!selected);
    } else {
      qv::log::errorf("{}: tab button {} ({}) has no Button", describe(), tab, node->path());
    }
  } else {
    qv::log::errorf("{}: tab button {} is {}", describe(), tab, ref_Btns[index].describe());
  }
  setShown(*this, ref_Pannles[index], selected, "a tab panel");
}

void Store_ScreenUI::ButtonClicked(std::int32_t ItemIndex) {
  // The callback holds its own copy of the index, so it does not depend on this call's argument
  // still existing when it runs.
  startClickSequence([this, ItemIndex] { butttonClick(ItemIndex); });
}

void Store_ScreenUI::SubItemClicked(std::int32_t Index) {
  startClickSequence([this, Index] { SubItemClick(Index); });
}

void Store_ScreenUI::BasicButtonClicked(std::string name) {
  startClickSequence([this, name = std::move(name)] { BaiscButtonClick(name); });
}

void Store_ScreenUI::butttonClick(std::int32_t ParentIndex) {
  // The shorter list sets the limit, so an accepted index is valid for buttons and panels alike.
  const std::size_t tabs = std::min(ref_Btns.size(), ref_Pannles.size());
  if (ParentIndex < 0 || static_cast<std::size_t>(ParentIndex) >= tabs) {
    qv::log::errorf("{}: there is no tab {}", describe(), ParentIndex);
    return;
  }
  previouspannel = currentpannel;
  currentpannel = ParentIndex;
  // Deselecting comes first so that pressing the current tab leaves it selected; in the other
  // order it would end hidden. From tab 1, pressing 2 frees and hides tab 1, then shows tab 2.
  setTabSelected(previouspannel, false);
  setTabSelected(currentpannel, true);
}

void Store_ScreenUI::SubItemClick(std::int32_t ChildIndex) const {
  qv::log::info("the child index is equal to = " + std::to_string(ChildIndex));
}

void Store_ScreenUI::BaiscButtonClick(const std::string& name) {
  if (name == "Cancel") {
    popUP_Status(false);
  } else if (name == "Store") {
    // Closing the dialog first also clears isDialougeScreen before the store screen is asked for.
    popUP_Status(false);
    showScreen(*this, screens::kStore);
  } else if (name == "Video") {
    setShown(*this, Video_Dialouge, true, "Video_Dialouge");
  }
}

void Store_ScreenUI::popUP_Status(bool status) {
  setShown(*this, IsPurchaseSuccessDialouge, status, "IsPurchaseSuccessDialouge");
  // Set from status alone, whatever became of the dialog's node.
  Constants::isDialougeScreen = status;
}

void Store_ScreenUI::continueBtn() {
  requestSound(SoundRequest::buttonClick);
  showScreen(*this, screens::kStoreContinue);
}

void Store_ScreenUI::registerType(qv::scene::TypeRegistry& registry) {
  using T = Store_ScreenUI;
  // The cast on ButtonClicked picks the overload taking a tab index, since the one from BaseUI is
  // visible under the same name.
  registry.add<T>("Store_ScreenUI")
      .field("ref_Btns", &T::ref_Btns)
      .field("ref_Pannles", &T::ref_Pannles)
      .field("Video_Dialouge", &T::Video_Dialouge)
      .field("congrats_Dialouge_Btns", &T::congrats_Dialouge_Btns)
      .field("not_Enough_Cash_Dialouge_Btns", &T::not_Enough_Cash_Dialouge_Btns)
      .field("videoBtn", &T::videoBtn)
      .field("IsPurchaseSuccessDialouge", &T::IsPurchaseSuccessDialouge)
      .field("Continue_Btn", &T::Continue_Btn)
      .field("LoadingScreen", &T::LoadingScreen)
      .operation("ButtonClicked", static_cast<void (T::*)(std::int32_t)>(&T::ButtonClicked))
      .operation("SubItemClicked", &T::SubItemClicked)
      .operation("BasicButtonClicked", &T::BasicButtonClicked)
      .operation("popUP_Status", &T::popUP_Status)
      .operation("continueBtn", &T::continueBtn);
}

}  // namespace quorvale
