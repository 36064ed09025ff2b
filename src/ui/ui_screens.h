#pragma once
// UIScreens: the screen stack of the menu scene. The screens are scene nodes in one array,
// indexed by screen index; exactly one is shown at a time.
//
// Screen indices the game asks for: 0 main menu, 2 mission and level selection, 3 vehicle
// garage, 4 store, 5 the screen behind the store's continue button (1 is free for the scene).
//
// setScreen pushes the screen being left onto the history unless it is already somewhere in it
// or is the target, so the history holds distinct indices, oldest first. BackPressed pops the
// last one and shows it; going back does not cut the history at the revisited screen. After
// Back the three coin labels show the stored coins.
//
// Open cases, decided here: an index outside the screen array (or a screen that is missing)
// and Back with an empty history change nothing: the current screen stays shown and the log
// says why.
//
// Screens reach the stack through Game_Controller::Instance().ref_UIScreens (registered before
// the first frame) or through the screen-change event ActionHandler::setUIScreen, which the
// stack listens to while it is enabled.

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace qv::scene {
class TypeRegistry;
}
namespace qv::ui {
class Label;
class UiAnimation;
}  // namespace qv::ui

namespace quorvale {

// The screen indices the game's code asks for.
namespace screens {
inline constexpr std::int32_t kMainMenu = 0;
inline constexpr std::int32_t kLevelSelection = 2;  // mission and level selection
inline constexpr std::int32_t kGarage = 3;
inline constexpr std::int32_t kStore = 4;
inline constexpr std::int32_t kStoreContinue = 5;  // behind the store's continue button
}  // namespace screens

class UIScreens : public qv::scene::Component {
 public:
  std::vector<qv::scene::Ref<qv::scene::Node>> ref_cams;  // the menu's camera nodes; unused
  qv::scene::Ref<qv::ui::UiAnimation> ref_anim;           // unused
  std::vector<qv::scene::Ref<qv::scene::Node>> ref_screens;
  qv::scene::Ref<qv::ui::Label> ref_car_selection_reward;    // on the vehicle garage
  qv::scene::Ref<qv::ui::Label> ref_level_selection_reward;  // on the level selection
  qv::scene::Ref<qv::ui::Label> ref_main_menue_reward;       // on the main menu

  // Hides the current screen and shows `screenIndex`. The same index hides and shows that
  // screen again, so its components see a disable and an enable (screens refresh that way).
  void setScreen(std::int32_t screenIndex);
  // Returns to the last screen of the history and refreshes the coin labels.
  void BackPressed();

  [[nodiscard]] std::int32_t currentScreen() const { return current_Screen; }
  [[nodiscard]] std::int32_t previousScreen() const { return prev_Screen; }
  [[nodiscard]] const std::vector<std::int32_t>& history() const { return screenList; }

  void onEnabled() override;
  void onDisabled() override;
  void onFirstFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 private:
  // The screen node at `index`, or null (logged) when there is none.
  [[nodiscard]] qv::scene::Node* screenAt(std::int32_t index, const char* purpose) const;
  void setShown(std::int32_t index, bool shown) const;
  void refreshCoinLabels() const;

  std::int32_t prev_Screen = 0;
  std::int32_t current_Screen = 0;
  std::vector<std::int32_t> screenList;
};

}  // namespace quorvale
