/*
 * Turns a tap on the mission list into either a choice or a purchase. onCreated reads the unlocked
 * count, refreshLocks turns it into is_Available on each entry at the first frame, and taps then
 * go by that flag. The chosen mission lives in Game_Controller, from which showChoice redraws the
 * marks and the preview. Coins sit in the preference store, which the level list reads for its own
 * display.
 */
#include "selection/mission_selection_ui.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/sound_request.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"
#include "selection/level_selection_ui.h"
#include "selection/scene_access.h"
#include "ui/ui_screens.h"

namespace quorvale {

void Mission_SelectionUI::onCreated() {
  const std::int32_t stored =
      selection::prefsOf(*this).getInt(keys::kUnlockedMissions, keys::kDefaultUnlockedMissions);
  // With 5 missions, a stored 9 becomes 5 and a stored -2 becomes 0, so the count stays within the
  // list.
  availableMissions = std::clamp(stored, 0, static_cast<std::int32_t>(ref_total_missions.size()));
}

void Mission_SelectionUI::onFirstFrame() {
  auto& controller = Game_Controller::Instance();
  controller.ref_Mission_SelectionUI = this;
  controller.totalMissions = static_cast<std::int32_t>(ref_total_missions.size());
  refreshLocks();
  showChoice();
}

void Mission_SelectionUI::onEnabled() {
  selection::setShown(*this, ref_popUP, false, "ref_popUP");
  showChoice();
}

void Mission_SelectionUI::showChoice() {
  const std::int32_t chosen = Game_Controller::Instance().selected_Mission;
  for (std::size_t i = 0; i < ref_total_missions.size(); ++i) {
    if (auto* mark = ref_total_missions[i].ref_selected_mark.getIfAlive()) {
      mark->setShown(static_cast<std::int64_t>(i) + 1 == chosen);
    }
  }
  // Mission 3 is picture 2. The marks and the preview are optional, so a reference that is not
  // alive is passed over without a log entry.
  if (auto* preview = ref_preview.getIfAlive()) preview->showPicture(chosen - 1);
}

// Works from the count loaded by onCreated, which a purchase does not raise; running this again
// after one would show the bought mission as locked.
void Mission_SelectionUI::refreshLocks() {
  for (std::size_t i = 0; i < ref_total_missions.size(); ++i) {
    Missions_Meta& mission = ref_total_missions[i];
    mission.is_Available = static_cast<std::int64_t>(i) < availableMissions;
    selection::setShown(*this, mission.ref_lockImg, !mission.is_Available,
                        "a mission's lock image");
  }
}

void Mission_SelectionUI::ButtonClicked(std::int32_t missionNO) {
  startClickSequence([this, missionNO] {
    if (!selection::checkIndex(*this, std::int64_t{missionNO} - 1, ref_total_missions.size(),
                               "mission")) {
      return;
    }
    // Availability is read after the wait, so when two quick taps hit an affordable locked
    // mission, the first buys it and the second chooses it instead of paying again.
    if (ref_total_missions[static_cast<std::size_t>(missionNO - 1)].is_Available) {
      missionChosen(missionNO);
    } else {
      lockedMissionTapped(missionNO);
    }
  });
}

void Mission_SelectionUI::missionChosen(std::int32_t missionNO) {
  // Stored before the screen is shown, because showChoice and the level list's showStars read it
  // when they redraw.
  Game_Controller::Instance().selected_Mission = missionNO;
  if (UIScreens* stack = Game_Controller::Instance().ref_UIScreens.getIfAlive()) {
    stack->setScreen(screens::kLevelSelection);
  } else {
    qv::log::errorf("{}: no screen stack is registered to show the level list", describe());
  }
  qv::log::info("here you are in if statement !");
}

void Mission_SelectionUI::lockedMissionTapped(std::int32_t missionNO) {
  Missions_Meta& mission = ref_total_missions[static_cast<std::size_t>(missionNO - 1)];
  auto& prefs = selection::prefsOf(*this);
  const std::int32_t coins = prefs.getInt(keys::kMyGold, 0);
  // Exactly the price is enough: with a price of 100, 100 coins buy the mission and leave 0, while
  // 99 are refused before anything is stored.
  if (coins < mission.price) {
    selection::setText(*this, ref_heading, kRefusedHeading, "ref_heading");
    selection::setText(*this, ref_msg, kRefusedMessage, "ref_msg");
    selection::setShown(*this, ref_popUP, true, "ref_popUP");
    return;
  }
  // A negative price is charged as 0, so a purchase cannot add coins.
  prefs.setInt(keys::kMyGold, coins - std::max(mission.price, 0));
  mission.is_Available = true;
  selection::setShown(*this, mission.ref_lockImg, false, "a mission's lock image");
  Game_Controller::Instance().unlockMissionNO(missionNO);
  // The level list shares the screen and shows the coins just spent.
  if (auto* levels = Game_Controller::Instance().ref_Level_SelectionUI.getIfAlive()) {
    // showCoins reads the store, so it has to come after the new coin total is written.
    levels->showCoins();
  }
  selection::setText(*this, ref_heading, kUnlockedHeading, "ref_heading");
  selection::setText(*this, ref_msg, kUnlockedMessage, "ref_msg");
  selection::setShown(*this, ref_popUP, true, "ref_popUP");
}

// Hides the pop-up at once, without the click sequence and its wait.
void Mission_SelectionUI::Disable_POPUP() {
  requestSound(SoundRequest::buttonClick);
  selection::setShown(*this, ref_popUP, false, "ref_popUP");
}

void Mission_SelectionUI::registerType(qv::scene::TypeRegistry& registry) {
  using T = Mission_SelectionUI;
  registry.add<T>("Mission_SelectionUI")
      .field("ref_popUP", &T::ref_popUP)
      .field("ref_heading", &T::ref_heading)
      .field("ref_msg", &T::ref_msg)
      .field("ref_total_missions", &T::ref_total_missions)
      .field("ref_preview", &T::ref_preview)
      .operation("ButtonClicked", static_cast<void (T::*)(std::int32_t)>(&T::ButtonClicked))
      .operation("Disable_POPUP", &T::Disable_POPUP);
}

}  // namespace quorvale
