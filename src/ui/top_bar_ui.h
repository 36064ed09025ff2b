#pragma once
// TopBarUI: the strip of buttons above the menu screens. Back and Exit share the top-left
// corner (Exit while the main menu is shown, Back everywhere else); the others lead to the
// vehicle garage ("Store"), the store ("IAP"), the game's store page ("MoreApps") and the
// achievements ("Achivements", which has nothing behind it yet).
//
// Every press of a top-bar button asks the ad package for a rewarded video first, whether or
// not one can be shown; a watched video only writes "Reward Given" to the log. While the
// store's purchase dialog is open (Constants::isDialougeScreen) that request is all a press
// does. Otherwise the click sequence runs and acts by name:
//   "Back"        the screen stack's BackPressed
//   "Store"       screen 3, the vehicle garage
//   "IAP"         screen 4, the store
//   "Exit"        hands "Exit" to the main menu, which opens its exit dialog
//   "MoreApps"    opens the game's page in the app store (the main menu's link as well)
//   "Achivements" nothing
//
// The device back key acts in every frame while it is held (so a held key acts again each
// frame): the button click, then "Exit" to the main menu while Exit is shown, otherwise
// BackPressed at once, without the click sequence's wait.

#include <string>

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

class TopBarUI : public BaseUI {
 public:
  qv::scene::Ref<qv::scene::Node> BackButton;
  qv::scene::Ref<qv::scene::Node> ExitButton;  // exactly one of the two is shown
  qv::scene::Ref<qv::ui::Label> Gold_text;     // no operation writes it
  qv::scene::Ref<qv::ui::Label> Gems_Text;     // no operation writes it

  // Asks for a rewarded video, then runs the click sequence unless the store dialog is open.
  void ButtonClicked(std::string name) override;
  // The end of a rewarded video asked for by ButtonClicked.
  void CompleteMethod(bool completed);
  // Swaps Back and Exit: the main menu calls it when it is hidden and when it comes back.
  void ChangeButton();
  // The UI-refresh event's listener; the top bar has nothing to refresh.
  void UpdateTopbar() {}

  void onFirstFrame() override;
  void onEnabled() override;
  void onDisabled() override;
  void onFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  void buttonAction(const std::string& name) override;

 private:
  void requestRewardedVideo();
  [[nodiscard]] bool exitShown() const;
  void back() const;
  void showScreen(std::int32_t screenIndex) const;
  void exitToMainMenu() const;
};

}  // namespace quorvale
