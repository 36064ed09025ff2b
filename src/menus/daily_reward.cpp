/*
 * Offers a timed bonus: each frame compares the clock with a due time and shows either the claim
 * button or a countdown. A claim stores the next due time, moves the day index on, redraws the day
 * buttons and then adds the item to the player's stock. The due time (as text) and the day index
 * live in the preference store, so they outlast the scene. ButtonId() has to come before
 * StartCounter(), because it picks the day that is paid out.
 */
#include "menus/daily_reward.h"

#include <fmt/format.h>

#include <charconv>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "core/sound_request.h"
#include "menus/main_menu_ui.h"
#include "platform/clock/clock.h"
#include "platform/clock/date_format.h"
#include "platform/clock/date_parse.h"
#include "platform/clock/system_clock.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_animation.h"
#include "ui/scene_access.h"

namespace quorvale {
namespace {

// Shows or hides the node of a label the dialog was given.
void showLabel(const qv::scene::Ref<qv::ui::Label>& label, bool shown) {
  if (auto* l = label.getIfAlive()) l->node().setShown(shown);
}

void showNode(const qv::scene::Ref<qv::scene::Node>& node, bool shown) {
  if (auto* n = node.getIfAlive()) n->setShown(shown);
}

// Text that does not start with a number, or a number too large for 32 bits, leaves the 0; reading
// stops at the first character that is not a digit, so "12a" gives 12.
std::int32_t parseInt(const std::string& text) {
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

// The milliseconds already gone belong to the second being counted, so one second less is shown:
// 10 s with 300 ms gone gives 0:0:9. Zero is left alone so that it cannot turn negative. Parts are
// not padded: 1 h 5 min 9 s at 0 ms gives 1:5:9.
std::string countdownText(qv::clock::TimeSpan remaining, int millisecondsGone) {
  if (millisecondsGone > 0 && remaining.totalSeconds() > 0) {
    remaining = remaining - qv::clock::TimeSpan::fromSeconds(1);
  }
  return fmt::format("{}:{}:{}", remaining.hours(), remaining.minutes(), remaining.seconds());
}

// addInventory() compares these names, so renaming an entry of the enum's table changes what is
// granted. A value missing from the table becomes "None", which grants nothing.
std::string itemTypeName(Daily_Reward::item_Type type) {
  for (const auto& [name, value] : qv::scene::EnumNames<Daily_Reward::item_Type>::values) {
    if (value == type) return name;
  }
  return "None";
}

Daily_Reward::Daily_Reward() : culture_(qv::clock::cultureFromEnvironment()) {}

qv::clock::Clock::Reading Daily_Reward::readClock() const {
  if (const auto* clock = world().service<qv::clock::Clock>()) return clock->read();
  // Used when the world offers no Clock service; built once, on first need, and shared by later
  // calls.
  static const qv::clock::SystemClock deviceClock;
  return deviceClock.read();
}

void Daily_Reward::onFirstFrame() {
  button_Clicked_Id = 0;
  isRewardedDialougeActive = true;
  showNode(Reward_Dialouge, false);
  if (auto* image = Reward_Image.getIfAlive()) image->setEnabled(false);
  stringFutureDate = prefsOf(*this).getString(keys::kFutureDate, "");
  FutureDate = qv::clock::parseOrMin(stringFutureDate, culture_);
  CurrentDate = now();
  CheckDailyBonus();
}

void Daily_Reward::onFrame() {
  // One reading supplies both the date and the milliseconds, so the countdown cannot mix two
  // moments.
  const qv::clock::Clock::Reading reading = readClock();
  CurrentDate = reading.at;
  millisecondsGone_ = reading.millisecond;
  // Strictly later: at exactly the due time the dialog still waits and the countdown reads 0:0:0.
  if (CurrentDate > FutureDate) {
    showReady();
  } else {
    showWaiting();
  }
}

void Daily_Reward::showReady() {
  canClaimReward = true;
  showLabel(claim_reward_text, true);
  showLabel(remaining_Time, false);
  showLabel(timer_text, false);
  qv::scene::Node* button = Daily_Reward_Button.getIfAlive();
  if (button == nullptr) return;
  button->setShown(true);
  if (auto* b = button->getComponent<qv::ui::Button>()) b->setInteractable(true);
  if (auto* animation = button->getComponent<qv::ui::UiAnimation>()) animation->setEnabled(true);
}

void Daily_Reward::showWaiting() {
  canClaimReward = false;
  // A successful claim clears this flag, which leaves the labels as they are until OK closes the
  // reward dialog. The claim button below is hidden regardless.
  if (isRewardedDialougeActive) {
    showLabel(claim_reward_text, false);
    showLabel(remaining_Time, true);
    showLabel(timer_text, true);
    if (auto* timer = timer_text.getIfAlive())
      timer->setText(countdownText(FutureDate - CurrentDate, millisecondsGone_));
  }
  showNode(Daily_Reward_Button, false);
  // Every waiting frame says so; at debug level, so the player's log stays readable.
  qv::log::debug("time is running");
}

void Daily_Reward::ButtonId(std::int32_t iD) {
  button_Clicked_Id = iD;
  qv::log::info("The button id = " + std::to_string(iD));
}

// Claims the reward, if the latest frame found it due. A claim made too early only opens the
// failure texts; the stored due time and day index stay as they were.
void Daily_Reward::StartCounter(std::int32_t hours) {
  requestSound(SoundRequest::buttonClick);
  if (!canClaimReward) {
    isrewardClaimed = false;
    RewardHandler();
    return;
  }
  prefsOf(*this).setString(keys::kFutureDate, "");
  buildDueTime(hours);
  SetDate();
  HandlingTheBonuses();
  CheckDailyBonus();
  // addInventory() indexes the list with this id and does no check of its own.
  if (button_Clicked_Id < 0 ||
      static_cast<std::size_t>(button_Clicked_Id) >= ref_Get_Daily_Bonus.size()) {
    qv::log::errorf("{}: day button {} is not one of the {} days; nothing is granted", describe(),
                    button_Clicked_Id, ref_Get_Daily_Bonus.size());
    return;
  }
  addInventory(
      itemTypeName(ref_Get_Daily_Bonus[static_cast<std::size_t>(button_Clicked_Id)].selected_Item));
}

// The addition carries over days and months: 24 hours after 31 January 18:05:09 is 1 February
// 18:05:09. The parts then go through text and back to numbers, and the date rebuilt from them
// holds whole seconds; if they make no valid date, the sum itself is used.
void Daily_Reward::buildDueTime(std::int32_t hours) {
  const qv::clock::DateTime due = now() + qv::clock::TimeSpan::fromHours(hours);
  const qv::clock::DateTime::Fields f = due.fields();
  s_Years = std::to_string(f.year);
  s_Months = std::to_string(f.month);
  s_Days = std::to_string(f.day);
  s_Hours = std::to_string(f.hour);
  s_Minutes = std::to_string(f.minute);
  s_Seconds = std::to_string(f.second);
  i_Years = parseInt(s_Years);
  i_Months = parseInt(s_Months);
  i_Days = parseInt(s_Days);
  i_Hours = parseInt(s_Hours);
  i_Minutes = parseInt(s_Minutes);
  i_Seconds = parseInt(s_Seconds);
  TempFutureDate =
      qv::clock::DateTime::make(i_Years, i_Months, i_Days, i_Hours, i_Minutes, i_Seconds)
          .value_or(due);
}

void Daily_Reward::SetDate() {
  auto& prefs = prefsOf(*this);
  // An entry that already holds text is kept, so a new due time is taken only once StartCounter()
  // has reset the entry.
  if (prefs.getString(keys::kFutureDate, "").empty()) {
    prefs.setString(keys::kFutureDate, qv::clock::formatGeneral(TempFutureDate, culture_));
  }
  // Taken from the stored text, not from TempFutureDate, so this session waits for the same moment
  // that a later onFirstFrame() will load. Writing and parsing must share culture_, as cultures
  // order day and month differently.
  stringFutureDate = prefs.getString(keys::kFutureDate, "");
  FutureDate = qv::clock::parseOrMin(stringFutureDate, culture_);
}

// Moves to the next day and wraps after the last: with 7 days, index 5 becomes 6 and 6 becomes 0.
// It must run before CheckDailyBonus(), which draws from the stored index.
void Daily_Reward::HandlingTheBonuses() {
  const auto days = static_cast<std::int32_t>(ref_Get_Daily_Bonus.size());
  if (Get_Reward_Item() == days - 1) {
    prefsOf(*this).setInt(keys::kCurrentItem, 0);
  } else {
    Set_Reward_Item(1);
  }
  isrewardClaimed = true;
  RewardHandler();
}

std::int32_t Daily_Reward::Get_Reward_Item() const {
  return prefsOf(*this).getInt(keys::kCurrentItem, 0);
}

// Adds to the stored index rather than replacing it: a value of 1 at index 2 stores 3.
void Daily_Reward::Set_Reward_Item(std::int32_t value) {
  prefsOf(*this).setInt(keys::kCurrentItem, Get_Reward_Item() + value);
}

// The caller sets isrewardClaimed first; it decides whether the congratulation or the failure
// texts appear.
void Daily_Reward::RewardHandler() {
  showNode(Reward_Dialouge, true);
  const bool success = isrewardClaimed;
  if (auto* image = Reward_Image.getIfAlive()) image->setEnabled(success);
  showLabel(Congrats_Reward_Text_Heading, success);
  showLabel(Congrats_Reward_Text_Description, success);
  showLabel(Failed_Reward_Text_Heading, !success);
  showLabel(Failed_Reward_Text_Description, !success);
  if (success) isRewardedDialougeActive = false;
}

void Daily_Reward::CheckDailyBonus() {
  const std::int32_t current = Get_Reward_Item();
  for (std::size_t i = 0; i < ref_Get_Daily_Bonus.size(); ++i) {
    const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[i];
    if (auto* button = day.bonus_Button.getIfAlive()) {
      // Only the button of the stored day can be pressed. Comparing as signed 64-bit keeps a
      // negative index from matching a day.
      button->setInteractable(static_cast<std::int64_t>(i) == current);
    }
    if (auto* caption = day.bonus_day_Text.getIfAlive()) caption->setText(day.bonus_day_string);
  }
  changeSprite();
}

// Days before the stored index count as claimed. Each of them overwrites the reward picture, so
// the last one wins: at index 3, days 0 to 2 look claimed and the picture is that of day 2.
void Daily_Reward::changeSprite() {
  const std::int32_t current = Get_Reward_Item();
  for (std::size_t i = 0; i < ref_Get_Daily_Bonus.size(); ++i) {
    const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[i];
    const bool claimed = static_cast<std::int64_t>(i) < current;
    qv::ui::Button* button = day.bonus_Button.getIfAlive();
    qv::ui::Image* image = nullptr;
    if (button != nullptr) {
      // The image the button names as its target comes first; otherwise the one on the button's
      // own node is used.
      image = button->targetImage.alive() ? button->targetImage.get()
                                          : button->node().getComponent<qv::ui::Image>();
    }
    if (image != nullptr) image->sprite = claimed ? day.claim_Sprite : day.noraml_Sprite;
    if (claimed) {
      if (auto* reward = Reward_Image.getIfAlive()) reward->sprite = day.reward_Sprite;
    }
  }
}

void Daily_Reward::addInventory(const std::string& ItemName) {
  const Get_Daily_Bonus& day = ref_Get_Daily_Bonus[static_cast<std::size_t>(button_Clicked_Id)];
  auto& prefs = prefsOf(*this);
  if (ItemName == "Coins") {
    prefs.setInt(keys::kMyGold, prefs.getInt(keys::kMyGold, 0) + day.bonus_Quantity);
    showCoins();
  } else if (ItemName == "Medikit") {
    // A missing entry counts as the default number of kits, as it does in the status HUD, so the
    // bonus comes on top of those.
    prefs.setInt(keys::kMadikit,
                 prefs.getInt(keys::kMadikit, keys::kDefaultMadikit) + day.bonus_Quantity);
  } else {
    // Cash, Gems, Armors, Missiles and AirStrikes have no stock in this game.
    qv::log::warningf("{}: a day of {} grants nothing", describe(), ItemName);
  }
}

void Daily_Reward::showCoins() const {
  MainMenuUI* menu = Game_Controller::Instance().ref_MainMenuUI.getIfAlive();
  // Without a live menu there are no labels to refresh; the coins are already stored.
  if (menu == nullptr) return;
  const std::string coins = std::to_string(prefsOf(*this).getInt(keys::kMyGold, 0));
  for (const auto* label : {&menu->ref_car_selection_reward, &menu->ref_level_selection_reward,
                            &menu->ref_main_menue_reward}) {
    if (auto* l = label->getIfAlive()) l->setText(coins);
  }
}

void Daily_Reward::Open_Daily_Bonus() {
  startClickSequence([this] { showNode(Daily_Bonus_Dialouge, true); });
}

void Daily_Reward::buttonAction(const std::string& name) {
  if (name == "Back") {
    showNode(Daily_Bonus_Dialouge, false);
  } else if (name == "OK") {
    showNode(Reward_Dialouge, false);
    // Lets showWaiting() draw the countdown again after a claim.
    isRewardedDialougeActive = true;
  }
}

// Only scene references and the list of days are registered as fields; dates, flags and the
// clicked id are set at run time.
void Daily_Reward::registerType(qv::scene::TypeRegistry& registry) {
  using T = Daily_Reward;
  registry.add<T>("Daily_Reward")
      .field("Daily_Reward_Button", &T::Daily_Reward_Button)
      .field("Daily_Bonus_Dialouge", &T::Daily_Bonus_Dialouge)
      .field("Reward_Dialouge", &T::Reward_Dialouge)
      .field("Congrats_Reward_Text_Heading", &T::Congrats_Reward_Text_Heading)
      .field("Congrats_Reward_Text_Description", &T::Congrats_Reward_Text_Description)
      .field("Failed_Reward_Text_Heading", &T::Failed_Reward_Text_Heading)
      .field("Failed_Reward_Text_Description", &T::Failed_Reward_Text_Description)
      .field("Reward_Image", &T::Reward_Image)
      .field("remaining_Time", &T::remaining_Time)
      .field("claim_reward_text", &T::claim_reward_text)
      .field("timer_text", &T::timer_text)
      .field("ref_Get_Daily_Bonus", &T::ref_Get_Daily_Bonus)
      .operation("ButtonClicked", &BaseUI::ButtonClicked)
      .operation("ButtonId", &T::ButtonId)
      .operation("StartCounter", &T::StartCounter)
      .operation("Open_Daily_Bonus", &T::Open_Daily_Bonus);
}

}  // namespace quorvale
