#pragma once
// Store_ScreenUI: the store screen, screen 4 of the menu. A row of tab buttons, each with a panel
// of items. The store switches tabs, reports which item was pressed, opens the free-coins video
// dialog, closes the purchase-result dialog and leads on to screen 5. It grants nothing and
// stores nothing: there is no payment system, so the items only report their index.
//
// The selected tab's button is not interactable and its panel is the one shown. Every show of the
// screen selects tab 1 (the second): tab 0 and any tab after 1 become interactable and hidden.
//
// While the purchase-result dialog is up, Constants::isDialougeScreen is set and the top bar
// ignores its buttons.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Store_ScreenUI : public BaseUI {
 public:
  static constexpr std::int32_t kOpeningTab = 1;

  std::vector<qv::scene::Ref<qv::scene::Node>> ref_Btns;     // tab buttons, with a Button each
  std::vector<qv::scene::Ref<qv::scene::Node>> ref_Pannles;  // panel i belongs to tab i
  qv::scene::Ref<qv::scene::Node> Video_Dialouge;
  qv::scene::Ref<qv::scene::Node> congrats_Dialouge_Btns;
  qv::scene::Ref<qv::scene::Node> not_Enough_Cash_Dialouge_Btns;
  qv::scene::Ref<qv::scene::Node> videoBtn;  // hidden when the store first starts
  qv::scene::Ref<qv::scene::Node> IsPurchaseSuccessDialouge;

 private:
  std::int32_t currentpannel = 0;
  std::int32_t previouspannel = 0;

 public:
  qv::scene::Ref<qv::scene::Node> Continue_Btn;  // no operation uses it
  qv::scene::Ref<qv::scene::Node> LoadingScreen;

  using BaseUI::ButtonClicked;
  // A tab button, with its tab index.
  void ButtonClicked(std::int32_t ItemIndex);
  // An item button, with its item index.
  void SubItemClicked(std::int32_t Index);
  // "Cancel", "Store" or "Video".
  void BasicButtonClicked(std::string name);
  // Shows or hides the purchase-result dialog and keeps the top bar's flag in step.
  void popUP_Status(bool status);
  // The click, then at once (no wait) screen 5.
  void continueBtn();

  [[nodiscard]] std::int32_t selectedTab() const { return currentpannel; }

  void onEnabled() override;
  void onFirstFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  void butttonClick(std::int32_t ParentIndex);
  void SubItemClick(std::int32_t ChildIndex) const;
  void BaiscButtonClick(const std::string& name);
  void resetTabs();
  void setTabSelected(std::int32_t tab, bool selected) const;
};

}  // namespace quorvale
