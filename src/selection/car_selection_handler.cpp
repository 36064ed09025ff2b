/*
 * Lets the player browse, buy and start vehicles, holding the state in indices into one list:
 * current_Car is the model on the stand, and temp_car_no is the vehicle that buying, selecting and
 * Play act on. Stepping changes both, then refreshes the name and buttons and writes the
 * selection, even for a locked vehicle. That is why play tests ownership again. Ownership and
 * coins are read from the preferences at each use, so a purchase shows up at the next refresh
 * without any cached state to update.
 */
#include "selection/car_selection_handler.h"

#include <string>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/sound_request.h"
#include "platform/ads/ad_mediation.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/label.h"
#include "selection/scene_access.h"
#include "ui/ui_screens.h"

namespace quorvale {

void car_selection_Handler::onFirstFrame() {
  selection::setText(*this, rewardTextCar, std::to_string(gold), "rewardTextCar");
  auto& prefs = selection::prefsOf(*this);
  selection::setText(*this, ref_car_selection_reward,
                     std::to_string(prefs.getInt(keys::kMyGold, 0)), "ref_car_selection_reward");
  if (ref_car_Details.empty()) {
    qv::log::errorf("{}: the scene gave the garage no vehicles", describe());
  } else {
    // Only an absent (or zero) key is replaced, so a first vehicle locked on purpose stays so.
    const std::string& first = ref_car_Details.front().ref_car_name;
    if (prefs.getInt(first, 0) == 0) prefs.setInt(first, 1);
    // The grant above must come first, because vehicleToOpenOn looks for owned vehicles and a
    // fresh save has none until then.
    openOn(vehicleToOpenOn());
  }
  selection::setShown(*this, Buy_Popup, false, "Buy_Popup");
  selection::setShown(*this, loadingScreen, false, "loadingScreen");
  selection::setShown(*this, Buy_Car, false, "Buy_Car");
}

void car_selection_Handler::next_Car() {
  if (ref_car_Details.empty()) return;
  requestSound(SoundRequest::buttonClick);
  ++temp_car_no;
  // Steps past the end wrap to the start: with three vehicles, index 2 becomes 3 and then 0. A
  // single vehicle steps onto itself.
  if (temp_car_no > vehicleCount() - 1) temp_car_no = 0;
  showVehicle(temp_car_no);
  Update_Car_Status();
}

void car_selection_Handler::pre_Car() {
  if (ref_car_Details.empty()) return;
  requestSound(SoundRequest::buttonClick);
  --temp_car_no;
  // The mirror of next_Car: from index 0 the step gives -1, which becomes the last index.
  if (temp_car_no < 0) temp_car_no = vehicleCount() - 1;
  showVehicle(temp_car_no);
  Update_Car_Status();
}

// carno is a position in the list, while the entry's ref_car_id becomes the vehicle to buy, select
// and play. The scene must keep the two equal, since the name, model and buttons follow carno.
void car_selection_Handler::click_Car(std::int32_t carno) {
  requestSound(SoundRequest::buttonClick);
  if (!selection::checkIndex(*this, carno, ref_car_Details.size(), "vehicle")) return;
  const car_Details& car = ref_car_Details[static_cast<std::size_t>(carno)];
  selection::setText(*this, car_Name, car.ref_car_name, "car_Name");
  showVehicle(carno);
  if (!selection::checkIndex(*this, car.ref_car_id, ref_car_Details.size(), "vehicle id")) return;
  // Has to be set before select, which writes temp_car_no and takes no argument.
  temp_car_no = car.ref_car_id;
  showButtonsFor(carno);
  select();
}

void car_selection_Handler::buy_Car_Btn() {
  // Clears the stand while the pop-up is open; Cancel_Button and the "Video" button bring the
  // vehicle back.
  setVehicleShown(current_Car, false);
  requestSound(SoundRequest::buttonClick);
  auto& prefs = selection::prefsOf(*this);
  // Exactly kCarPrice is enough: 6000 coins buy the vehicle and leave 0, while 5999 are refused. A
  // refusal returns before anything is written to the preferences.
  if (prefs.getInt(keys::kMyGold, 0) < kCarPrice) {
    selection::setShown(*this, Video_Btn, false, "Video_Btn");
    selection::setShown(*this, Buy_Popup, true, "Buy_Popup");
    selection::setShown(*this, buy_success, false, "buy_success");
    selection::setShown(*this, buy_fail, true, "buy_fail");
    return;
  }
  // Checked before both writes, so a bad index neither grants a vehicle nor takes coins.
  if (!selection::checkIndex(*this, temp_car_no, ref_car_Details.size(), "vehicle")) return;
  prefs.setInt(ref_car_Details[static_cast<std::size_t>(temp_car_no)].ref_car_name, 1);
  // Read again: nothing may have changed since, but the stored value is the one that counts.
  const std::int32_t coins = prefs.getInt(keys::kMyGold, 0) - kCarPrice;
  prefs.setInt(keys::kMyGold, coins);
  selection::setText(*this, ref_car_selection_reward, std::to_string(coins),
                     "ref_car_selection_reward");
  selection::setShown(*this, Buy_Popup, true, "Buy_Popup");
  selection::setShown(*this, buy_success, true, "buy_success");
  selection::setShown(*this, buy_fail, false, "buy_fail");
  selection::setShown(*this, Price2, false, "Price2");
  selection::setShown(*this, Features2, true, "Features2");
}

void car_selection_Handler::Cancel_Button() {
  setVehicleShown(current_Car, true);
  selection::setShown(*this, Buy_Popup, false, "Buy_Popup");
  selection::setShown(*this, buy_success, false, "buy_success");
  selection::setShown(*this, buy_fail, false, "buy_fail");
  // click_Car does the refresh: it reads ownership again, so after a purchase the chip marks and
  // buttons change from locked to owned. It also requests the click sound, so asking for it here
  // would play it twice.
  click_Car(temp_car_no);
}

void car_selection_Handler::other_buttons_Clicks(std::string btn_name) {
  // A missing ad service is only logged; the button still does its work.
  if (auto* ads = world().service<qv::ads::AdMediation>()) {
    ads->showInterstitial();
  } else {
    qv::log::warningf("{}: there is no ad package to ask for an interstitial", describe());
  }
  requestSound(SoundRequest::buttonClick);
  // Names are matched exactly, including case. An unknown name still asks for the ad and the click
  // sound, then does nothing more.
  if (btn_name == "Store") {
    if (UIScreens* stack = Game_Controller::Instance().ref_UIScreens.getIfAlive()) {
      stack->setScreen(screens::kStore);
    } else {
      qv::log::errorf("{}: no screen stack is registered to show the store", describe());
    }
  } else if (btn_name == "Video") {
    setVehicleShown(current_Car, true);
    selection::setShown(*this, Buy_Popup, false, "Buy_Popup");
    selection::setShown(*this, Video_Dialouge, true, "Video_Dialouge");
  } else if (btn_name == "Play") {
    play();
  }
}

void car_selection_Handler::play() {
  // The level drives the vehicle on show, and only one the player owns: the selection may
  // still name a locked vehicle browsed to earlier.
  if (!selection::checkIndex(*this, temp_car_no, ref_car_Details.size(), "vehicle")) return;
  if (!owned(temp_car_no)) {
    qv::log::warningf("{}: {} is not owned; Play starts nothing", describe(),
                      ref_car_Details[static_cast<std::size_t>(temp_car_no)].ref_car_name);
    return;
  }
  // The selection is written before the loading screen appears, because the gameplay scene picks
  // its car from it.
  select();
  setVehicleShown(current_Car, false);
  selection::setShown(*this, loadingScreen, true, "loadingScreen");
}

// Expects a list with at least one vehicle. The -1 stands for no live controller and fails the
// range test, so the search for an owned vehicle takes over. With 0 and 2 owned and 1 selected,
// the result is 0. If none is owned, the result is also 0.
std::int32_t car_selection_Handler::vehicleToOpenOn() const {
  std::int32_t selected = -1;
  if (const Game_Controller* gc = liveGameController()) selected = gc->selected_vechicle;
  if (selected >= 0 && selected < vehicleCount() && owned(selected)) return selected;
  for (std::int32_t n = 0; n < vehicleCount(); ++n) {
    if (owned(n)) return n;
  }
  return 0;
}

void car_selection_Handler::openOn(std::int32_t n) {
  current_Car = n;
  previous_Car = n;
  temp_car_no = n;
  // The scene shows the first vehicle's stand; the garage may open on another.
  for (std::int32_t other = 0; other < vehicleCount(); ++other) setVehicleShown(other, other == n);
  const car_Details& car = ref_car_Details[static_cast<std::size_t>(n)];
  selection::setText(*this, car_Name, car.ref_car_name, "car_Name");
  showButtonsFor(n);
  markChips();
  // Only an owned vehicle is written, so opening on a locked fallback leaves the stored selection
  // alone.
  if (owned(n)) select();
}

// Moves the stand only; the callers update temp_car_no, the name and the buttons. Hiding comes
// before showing because n may already be the current vehicle: in the other order it would end up
// hidden.
void car_selection_Handler::showVehicle(std::int32_t n) {
  previous_Car = current_Car;
  setVehicleShown(previous_Car, false);
  current_Car = n;
  setVehicleShown(current_Car, true);
  markChips();
}

void car_selection_Handler::markChips() const {
  auto mark = [](const qv::scene::Ref<qv::scene::Node>& ref, bool shown) {
    // Marks are optional, so an absent one is passed over without a log line.
    if (qv::scene::Node* node = ref.getIfAlive()) node->setShown(shown);
  };
  for (std::int32_t n = 0; n < vehicleCount(); ++n) {
    const car_Details& car = ref_car_Details[static_cast<std::size_t>(n)];
    const bool isOwned = owned(n);
    mark(car.ref_owned_mark, isOwned);
    mark(car.ref_locked_mark, !isOwned);
    // Follows the model on the stand, so current_Car must be updated before the marks are drawn.
    mark(car.ref_selected_mark, n == current_Car);
  }
}

void car_selection_Handler::setVehicleShown(std::int32_t n, bool shown) const {
  if (!selection::checkIndex(*this, n, ref_car_Details.size(), "vehicle")) return;
  const car_Details& car = ref_car_Details[static_cast<std::size_t>(n)];
  selection::setShown(*this, car.model, shown, "a vehicle's model");
  selection::setShown(*this, car.ref_car_specs, shown, "a vehicle's specification panel");
}

// Indexes the list without a check. next_Car and pre_Car make this valid by returning on an empty
// list and wrapping the index first.
void car_selection_Handler::Update_Car_Status() const {
  const car_Details& car = ref_car_Details[static_cast<std::size_t>(temp_car_no)];
  selection::setText(*this, car_Name, car.ref_car_name, "car_Name");
  showButtonsFor(temp_car_no);
  select();
}

void car_selection_Handler::showButtonsFor(std::int32_t n) const {
  const bool isOwned = owned(n);
  selection::setShown(*this, play_Btn, isOwned, "play_Btn");
  selection::setShown(*this, Buy_Car, !isOwned, "Buy_Car");
}

// An absent key reads as 0 and so counts as locked, and only the exact value 1 counts as owned.
// The index is not checked here, so callers must pass one within the list.
bool car_selection_Handler::owned(std::int32_t n) const {
  return selection::prefsOf(*this).getInt(ref_car_Details[static_cast<std::size_t>(n)].ref_car_name,
                                          0) == 1;
}

// Writes temp_car_no, not current_Car, so callers must settle that index first.
void car_selection_Handler::select() const {
  try {
    Game_Controller::Instance().selected_vechicle = temp_car_no;
  } catch (const qv::scene::DeadReferenceError& e) {
    // Without a live controller there is no selection to write; the garage itself works.
    qv::log::warningf("{}: the selection is not kept: {}", describe(), e.what());
  }
}

// The browsing indices are not registered as fields; they start at 0, and openOn sets them once
// the list is known to hold a vehicle.
void car_selection_Handler::registerType(qv::scene::TypeRegistry& registry) {
  using T = car_selection_Handler;
  registry.add<T>("car_selection_Handler")
      .field("car_Name", &T::car_Name)
      .field("gold", &T::gold)
      .field("Buy_Car", &T::Buy_Car)
      .field("play_Btn", &T::play_Btn)
      .field("ref_car_selection_reward", &T::ref_car_selection_reward)
      .field("Features2", &T::Features2)
      .field("Price2", &T::Price2)
      .field("ref_car_Details", &T::ref_car_Details)
      .field("Buy_Popup", &T::Buy_Popup)
      .field("buy_success", &T::buy_success)
      .field("buy_fail", &T::buy_fail)
      .field("Video_Btn", &T::Video_Btn)
      .field("Video_Dialouge", &T::Video_Dialouge)
      .field("loadingScreen", &T::loadingScreen)
      .field("rewardTextCar", &T::rewardTextCar)
      .operation("next_Car", &T::next_Car)
      .operation("pre_Car", &T::pre_Car)
      .operation("click_Car", &T::click_Car)
      .operation("buy_Car_Btn", &T::buy_Car_Btn)
      .operation("Cancel_Button", &T::Cancel_Button)
      .operation("other_buttons_Clicks", &T::other_buttons_Clicks);
}

}  // namespace quorvale
