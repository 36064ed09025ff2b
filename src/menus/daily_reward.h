#pragma once
// Daily_Reward: the daily bonus. A dialog with a row of bonus days, a countdown to the moment the
// next bonus can be claimed, a result dialog that congratulates or refuses, and a menu button that
// is shown, clickable and animated only while a bonus is ready.
//
// Two stored values carry it across runs: "FutureDate", the due time as date-time text in the
// device culture's general format (text that does not read, the empty default included, means a
// bonus is ready), and "CurrentItem", the day that can be claimed next. A claim (StartCounter)
// while a bonus is ready stores a new due time `hours` ahead, moves "CurrentItem" on (after the
// last day back to the first) and grants the day's item: "Coins" adds the day's quantity to
// "MyGold", "Medikit" to "Madikit"; the other kinds grant nothing. A claim while waiting only
// opens the refused form of the result dialog.
//
// The countdown shows hours within the day, minutes and seconds without leading zeros (25 hours
// left read 1:0:0). While the success dialog is open the countdown display is frozen until "OK".
//
// The clock is the world's qv::clock::Clock service; without one the device clock is used.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/clock/culture.h"
#include "platform/clock/date_time.h"
#include "platform/clock/time_span.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/value_types.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/base_ui.h"

namespace qv::scene {
class TypeRegistry;
}

namespace quorvale {

class Daily_Reward : public BaseUI {
 public:
  enum class item_Type : std::int32_t {
    None = 0,
    Coins = 1,
    Cash = 2,
    Gems = 3,
    Medikit = 4,
    Armors = 5,
    Missiles = 6,
    AirStrikes = 7,
  };

  // One bonus day, filled in the scene.
  struct Get_Daily_Bonus {
    item_Type selected_Item = item_Type::None;
    std::int32_t bonus_Quantity = 0;
    qv::scene::Ref<qv::ui::Button> bonus_Button;
    std::string bonus_day_string;
    qv::scene::Ref<qv::ui::Label> bonus_day_Text;
    qv::SpriteRef noraml_Sprite;  // not yet claimed in this cycle
    qv::SpriteRef claim_Sprite;   // claimed in this cycle
    qv::SpriteRef reward_Sprite;  // shown in the result dialog
  };

  qv::scene::Ref<qv::scene::Node> Daily_Reward_Button;  // carries a Button and a UiAnimation
  qv::scene::Ref<qv::scene::Node> Daily_Bonus_Dialouge;
  qv::scene::Ref<qv::scene::Node> Reward_Dialouge;
  qv::scene::Ref<qv::ui::Label> Congrats_Reward_Text_Heading;
  qv::scene::Ref<qv::ui::Label> Congrats_Reward_Text_Description;
  qv::scene::Ref<qv::ui::Label> Failed_Reward_Text_Heading;
  qv::scene::Ref<qv::ui::Label> Failed_Reward_Text_Description;
  qv::scene::Ref<qv::ui::Image> Reward_Image;
  qv::scene::Ref<qv::ui::Label> remaining_Time;
  qv::scene::Ref<qv::ui::Label> claim_reward_text;
  qv::scene::Ref<qv::ui::Label> timer_text;

 private:
  qv::clock::DateTime FutureDate;
  qv::clock::DateTime CurrentDate;
  std::int32_t i_Years = 0, i_Months = 0, i_Days = 0, i_Hours = 0, i_Minutes = 0, i_Seconds = 0;
  std::string s_Years, s_Months, s_Days, s_Hours, s_Minutes, s_Seconds;
  bool canClaimReward = false;
  bool isrewardClaimed = false;
  bool isRewardedDialougeActive = false;
  std::int32_t button_Clicked_Id = 0;

 public:
  std::vector<Get_Daily_Bonus> ref_Get_Daily_Bonus;

 private:
  std::string stringFutureDate;
  qv::clock::DateTime TempFutureDate;

 public:
  Daily_Reward();

  // A day button: remembers which day was pressed.
  void ButtonId(std::int32_t iD);
  // The claim: with a bonus ready, the next one is due `hours` from now.
  void StartCounter(std::int32_t hours);
  // The menu's daily-reward button: the click sequence, then the day row's dialog opens.
  void Open_Daily_Bonus();

  [[nodiscard]] std::int32_t Get_Reward_Item() const;
  // Adds `value` to "CurrentItem".
  void Set_Reward_Item(std::int32_t value);

  [[nodiscard]] bool bonusReady() const { return canClaimReward; }
  [[nodiscard]] bool lastClaimSucceeded() const { return isrewardClaimed; }
  [[nodiscard]] qv::clock::DateTime dueTime() const { return FutureDate; }

  void onFirstFrame() override;
  void onFrame() override;

  static void registerType(qv::scene::TypeRegistry& registry);

 protected:
  void buttonAction(const std::string& name) override;

 private:
  [[nodiscard]] qv::clock::DateTime now() const { return readClock().at; }
  [[nodiscard]] qv::clock::Clock::Reading readClock() const;
  void showReady();
  void showWaiting();
  void buildDueTime(std::int32_t hours);
  void SetDate();
  void HandlingTheBonuses();
  void RewardHandler();
  void CheckDailyBonus();
  void changeSprite();
  void addInventory(const std::string& ItemName);
  void showCoins() const;

  qv::clock::Culture culture_;
  int millisecondsGone_ = 0;  // of CurrentDate's second, for a countdown that never rounds up
};

// The countdown as the dialog shows it: hours within the day, minutes and seconds, each without
// leading zeros ("5:7:9"); whole days are not shown. `millisecondsGone` of the current second
// have already passed, so the time left is rounded down: a claim's own second, exactly 24 hours
// before the due time by a whole-second reading, shows 23:59:59, not 0:0:0.
std::string countdownText(qv::clock::TimeSpan remaining, int millisecondsGone = 0);

// The enumerator's name ("Coins"), as the inventory knows the kinds.
std::string itemTypeName(Daily_Reward::item_Type type);

}  // namespace quorvale

namespace qv::scene {
template <>
struct EnumNames<quorvale::Daily_Reward::item_Type> {
  using E = quorvale::Daily_Reward::item_Type;
  static constexpr std::array values{
      std::pair{"None", E::None},         std::pair{"Coins", E::Coins},
      std::pair{"Cash", E::Cash},         std::pair{"Gems", E::Gems},
      std::pair{"Medikit", E::Medikit},   std::pair{"Armors", E::Armors},
      std::pair{"Missiles", E::Missiles}, std::pair{"AirStrikes", E::AirStrikes}};
};
template <>
struct RecordFields<quorvale::Daily_Reward::Get_Daily_Bonus> {
  static void describe(RecordBuilder<quorvale::Daily_Reward::Get_Daily_Bonus>& b) {
    using D = quorvale::Daily_Reward::Get_Daily_Bonus;
    b.field("selected_Item", &D::selected_Item)
        .field("bonus_Quantity", &D::bonus_Quantity)
        .field("bonus_Button", &D::bonus_Button)
        .field("bonus_day_string", &D::bonus_day_string)
        .field("bonus_day_Text", &D::bonus_day_Text)
        .field("noraml_Sprite", &D::noraml_Sprite)
        .field("claim_Sprite", &D::claim_Sprite)
        .field("reward_Sprite", &D::reward_Sprite);
  }
};
}  // namespace qv::scene
