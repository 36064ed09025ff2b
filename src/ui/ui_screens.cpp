/*
 * Switches between screens by index and keeps the history that Back walks through. Requests arrive
 * as a direct call or through the ActionHandler event, which is subscribed only while the
 * component is enabled. Both setScreen and BackPressed let screenAt approve the target before they
 * change anything, so a refused request leaves the shown screen, the indexes and screenList as
 * they were.
 */
#include "ui/ui_screens.h"

#include <algorithm>
#include <string>

#include "core/action_handler.h"
#include "core/game_controller.h"
#include "core/listener.h"
#include "core/saved_state_keys.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_animation.h"

namespace quorvale {
namespace {

Listener<std::int32_t> screenListener(UIScreens& screens) {
  return Listener<std::int32_t>::of<&UIScreens::setScreen>(screens);
}

}  // namespace

void UIScreens::onEnabled() {
  ActionHandler::ref_UIScreens.subscribe(screenListener(*this));
}

void UIScreens::onDisabled() {
  ActionHandler::ref_UIScreens.unsubscribe(screenListener(*this));
}

void UIScreens::onFirstFrame() {
  // Drops any entries present by now, so Back covers only switches made from here on.
  screenList.clear();
  Game_Controller::Instance().ref_UIScreens = this;
}

qv::scene::Node* UIScreens::screenAt(std::int32_t index, const char* purpose) const {
  if (index < 0 || static_cast<std::size_t>(index) >= ref_screens.size()) {
    // The size becomes an int before the subtraction, so an empty list reads "0 to -1" instead of
    // a wrapped number.
    qv::log::warningf("{}: cannot {} screen {}: there are screens 0 to {}; screen {} stays",
                      describe(), purpose, index, static_cast<int>(ref_screens.size()) - 1,
                      current_Screen);
    return nullptr;
  }
  const auto& screen = ref_screens[static_cast<std::size_t>(index)];
  if (!screen.alive()) {
    qv::log::warningf("{}: cannot {} screen {}: it is {}; screen {} stays", describe(), purpose,
                      index, screen.describe(), current_Screen);
    return nullptr;
  }
  return screen.get();
}

// Silent, unlike screenAt: the screen being left may be out of range or gone, and then there is
// nothing to hide.
void UIScreens::setShown(std::int32_t index, bool shown) const {
  if (index < 0 || static_cast<std::size_t>(index) >= ref_screens.size()) return;
  if (auto* node = ref_screens[static_cast<std::size_t>(index)].getIfAlive()) {
    node->setShown(shown);
  }
}

void UIScreens::setScreen(std::int32_t screenIndex) {
  if (screenAt(screenIndex, "switch to") == nullptr) return;
  prev_Screen = current_Screen;
  current_Screen = screenIndex;
  // Hide first, then show: when screenIndex is already the current screen both calls reach the
  // same node, and the reverse order would leave it hidden.
  setShown(prev_Screen, false);
  setShown(current_Screen, true);
  const bool known =
      std::find(screenList.begin(), screenList.end(), prev_Screen) != screenList.end();
  // Each index is held at most once and keeps its earlier place. Starting on 0 with an empty list,
  // switching to 3, 0 and 4 leaves 0, 3 in the list, so Back goes from 4 to 3 and then to 0.
  if (!known && prev_Screen != screenIndex) screenList.push_back(prev_Screen);
}

void UIScreens::BackPressed() {
  if (screenList.empty()) {
    qv::log::warningf("{}: Back with no screen to return to; screen {} stays", describe(),
                      current_Screen);
    return;
  }
  if (screenAt(screenList.back(), "return to") == nullptr) return;
  prev_Screen = current_Screen;
  setShown(current_Screen, false);
  current_Screen = screenList.back();
  setShown(current_Screen, true);
  // Popped only after back() has been read above. The screen just left is not added, so each
  // successful Back shortens the history by one.
  screenList.pop_back();
  // Coins may have changed since the labels were last written; setScreen does no such refresh.
  refreshCoinLabels();
}

void UIScreens::refreshCoinLabels() const {
  const auto& prefs = world().requireService<qv::prefs::PrefStore>();
  for (const auto* label :
       {&ref_car_selection_reward, &ref_level_selection_reward, &ref_main_menue_reward}) {
    // Read once per label, as each display reads the coins for itself.
    const std::string coins = std::to_string(prefs.getInt(keys::kMyGold));
    // A missing label costs a warning, and the loop still writes the others.
    if (auto* l = label->getIfAlive()) {
      l->setText(coins);
    } else {
      qv::log::warningf("{}: a coin label is {}", describe(), label->describe());
    }
  }
}

void UIScreens::registerType(qv::scene::TypeRegistry& registry) {
  registry.add<UIScreens>("UIScreens")
      .field("ref_cams", &UIScreens::ref_cams)
      .field("ref_anim", &UIScreens::ref_anim)
      .field("ref_screens", &UIScreens::ref_screens)
      .field("ref_car_selection_reward", &UIScreens::ref_car_selection_reward)
      .field("ref_level_selection_reward", &UIScreens::ref_level_selection_reward)
      .field("ref_main_menue_reward", &UIScreens::ref_main_menue_reward)
      .operation("setScreen", &UIScreens::setScreen)
      .operation("BackPressed", &UIScreens::BackPressed);
}

}  // namespace quorvale
