// The daily reward: the countdown text, readiness from the stored due time, the day row, a claim
// with its new due time, the day pointer's wrap and the items a claim grants.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "core/saved_state_keys.h"
#include "menus/daily_reward.h"
#include "platform/clock/culture.h"
#include "platform/clock/date_format.h"
#include "platform/clock/date_parse.h"
#include "platform/clock/settable_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_animation.h"
#include "ui/ui_world.h"

namespace quorvale {
namespace {

using qv::clock::DateTime;
using qv::clock::TimeSpan;
using testing::UiWorld;

// The part of the second already gone is passed apart from the span, so a row can test the
// rounding on its own.
struct CountdownCase {
  std::int64_t seconds;
  const char* text;
  int millisecondsGone = 0;  // of the clock's current second
};

class CountdownTextTest : public ::testing::TestWithParam<CountdownCase> {};

// Whole days drop out of the text: 48 h and 61 s leave 0 hours, 1 minute and 1 second, hence
// "0:1:1".
TEST_P(CountdownTextTest, ShowsHoursWithinTheDayMinutesAndSecondsWithoutLeadingZeros) {
  EXPECT_EQ(countdownText(TimeSpan::fromSeconds(GetParam().seconds), GetParam().millisecondsGone),
            GetParam().text);
}

// With 999 ms gone, 25 h becomes 24:59:59 and then loses its day, giving "0:59:59". A span of 0
// stays at "0:0:0" instead of going below zero.
INSTANTIATE_TEST_SUITE_P(
    Spans, CountdownTextTest,
    ::testing::Values(CountdownCase{25 * 3600L, "1:0:0"},
                      CountdownCase{5 * 3600 + 7 * 60 + 9, "5:7:9"},
                      CountdownCase{24 * 3600L - 1, "23:59:59"}, CountdownCase{24 * 3600L, "0:0:0"},
                      CountdownCase{48 * 3600 + 61, "0:1:1"}, CountdownCase{0, "0:0:0"},
                      // part of the second gone: the time left rounds down
                      CountdownCase{24 * 3600L, "23:59:59", 1},
                      CountdownCase{25 * 3600L, "0:59:59", 999}, CountdownCase{1, "0:0:0", 500},
                      CountdownCase{0, "0:0:0", 500}));

// Seven days: coins on every day but day 3, which gives two health kits.
std::string dailyScene() {
  std::string days;
  std::string dayNodes;
  // The scene text is built once per test; its temporaries do not matter.
  // NOLINTBEGIN(performance-inefficient-string-concatenation)
  for (int i = 0; i < 7; ++i) {
    const std::string n = std::to_string(i);
    // The index counts from 0 and the caption from 1: the kits sit at index 3 under "Day 4", and
    // index 0 gives 100 coins.
    days += (i ? ", " : "") + std::string(R"({"selected_Item": ")") +
            (i == 3 ? "Medikit" : "Coins") + R"(", "bonus_Quantity": )" +
            std::to_string(i == 3 ? 2 : 100 * (i + 1)) + R"(, "bonus_Button": "Dialog/D)" + n +
            R"(", "bonus_day_string": "Day )" + std::to_string(i + 1) +
            R"(", "bonus_day_Text": "Dialog/D)" + n +
            R"(/Caption", "noraml_Sprite": "day", "claim_Sprite": "claimed",
              "reward_Sprite": "reward)" +
            n + R"("})";
    // Each day node carries both an Image and a Button, since the tests read its sprite and
    // whether it can be clicked.
    dayNodes += (i ? ", " : "") + std::string(R"({"name": "D)") + n +
                R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
                   {"type": "Button"}], "children": [{"name": "Caption",
                   "components": [{"type": "Label"}]}]})";
  }
  // NOLINTEND(performance-inefficient-string-concatenation)
  auto label = [](const char* name) {
    // Labels start as "-", so a test can tell a text that was never written from one the countdown
    // set.
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "Label", "text": "-"}]})";
  };
  // The bonus button starts hidden, not interactable and with its animation off, so finding all
  // three on proves that the component turned them on.
  return std::string(R"({"nodes": [)") + testing::kServiceNodes + R"(,
    {"name": "Daily", "components": [{"type": "Daily_Reward", "Daily_Reward_Button": "Button",
      "Daily_Bonus_Dialouge": "Dialog", "Reward_Dialouge": "Result",
      "Congrats_Reward_Text_Heading": "Result/CH", "Congrats_Reward_Text_Description": "Result/CD",
      "Failed_Reward_Text_Heading": "Result/FH", "Failed_Reward_Text_Description": "Result/FD",
      "Reward_Image": "Result/Picture", "remaining_Time": "Remaining",
      "claim_reward_text": "Claim", "timer_text": "Timer", "ref_Get_Daily_Bonus": [)" +
         days +
         R"(]}], "children": [
      {"name": "Button", "shown": false, "components": [{"type": "RectTransform"},
        {"type": "Image"}, {"type": "Button", "interactable": false},
        {"type": "UiAnimation", "enabled": false}]},
      {"name": "Dialog", "children": [)" +
         dayNodes + R"(]},
      {"name": "Result", "children": [)" +
         label("CH") + ", " + label("CD") + ", " + label("FH") + ", " + label("FD") + R"(,
        {"name": "Picture", "components": [{"type": "Image"}]}]},
      )" +
         label("Remaining") + ", " + label("Claim") + ", " + label("Timer") + "]}]}";
}

// Seed the preferences and the clock before start(), which loads the scene and runs one frame; the
// expectations then read the state that follows. The clock is settable, so due times can be
// compared exactly.
class DailyRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The due time is stored in the culture's own format; en-US here.
    setenv("LC_ALL", "C", 1);
    // Set before start() loads the scene, so the component finds this clock from its first frame.
    w.game.world->setService<qv::clock::Clock>(&clock);
  }
  void start() {
    w.load(dailyScene(), "Menu");
    w.frame();
  }
  Daily_Reward& daily() { return w.component<Daily_Reward>("/Daily"); }
  bool shown(const std::string& relative) { return w.shown("/Daily/" + relative); }
  std::string text(const std::string& relative) {
    return w.component<qv::ui::Label>("/Daily/" + relative).text();
  }
  qv::ui::Button& day(int i) {
    return w.component<qv::ui::Button>("/Daily/Dialog/D" + std::to_string(i));
  }
  std::string daySprite(int i) {
    return w.component<qv::ui::Image>("/Daily/Dialog/D" + std::to_string(i)).sprite.name;
  }
  // One digit per day from index 0, so "0100000" means that only the second day can be clicked.
  std::string clickableDays() {
    std::string out;
    for (int i = 0; i < 7; ++i) out += day(i).interactable() ? '1' : '0';
    return out;
  }
  // The "?" fallback tells a due time that was never stored from one stored as empty text.
  std::string storedDue() { return w.game.prefs->getString(keys::kFutureDate, "?"); }
  std::int32_t currentItem() { return w.game.prefs->getInt(keys::kCurrentItem, 0); }
  // A claim is two calls in this order: ButtonId names the day, then StartCounter takes the hours
  // until the next bonus. The frame after them lets the scene catch up before anything is checked.
  void claim(int dayIndex, int hours = 24) {
    daily().ButtonId(dayIndex);
    daily().StartCounter(hours);
    w.frame();
  }
  void pressOk() {
    daily().ButtonClicked("OK");
    // A button's effect may come after a short wait, so several frames run before the caller looks
    // at the result.
    w.frames(8);
  }

  const DateTime start_{2026, 12, 23, 19, 5, 9};
  // The order of these members matters: the clock is built from start_, and it is declared before
  // the world that holds a pointer to it, so it is destroyed after that world.
  qv::clock::SettableClock clock{start_};
  UiWorld w;
};

// Nothing is seeded here: with no due time stored the bonus is ready at once, and with no day
// stored the row starts at index 0. The reward picture stays off until a claim has something to
// show.
TEST_F(DailyRewardTest, AFreshInstallHasABonusReadyOnDayOne) {
  start();
  EXPECT_TRUE(daily().bonusReady());
  EXPECT_EQ(clickableDays(), "1000000");
  EXPECT_TRUE(shown("Button"));
  EXPECT_TRUE(w.component<qv::ui::Button>("/Daily/Button").interactable());
  EXPECT_TRUE(w.component<qv::ui::UiAnimation>("/Daily/Button").enabled());
  EXPECT_TRUE(shown("Claim"));
  EXPECT_FALSE(shown("Timer"));
  EXPECT_FALSE(shown("Result"));
  EXPECT_EQ(text("Dialog/D4/Caption"), "Day 5");
  EXPECT_FALSE(w.component<qv::ui::Image>("/Daily/Result/Picture").enabled());
}

TEST_F(DailyRewardTest, AClaimStoresTheDueTimeADayAheadToTheSecond) {
  w.game.prefs->setInt(keys::kMyGold, 500);
  start();
  claim(0);
  const DateTime due = start_ + TimeSpan::fromHours(24);
  EXPECT_EQ(storedDue(), qv::clock::formatGeneral(due, qv::clock::defaultCulture()));
  // The stored text must also read back to the same moment. The start time has no fraction of a
  // second, so nothing is lost on the way through text.
  EXPECT_EQ(qv::clock::parseOrMin(storedDue(), qv::clock::defaultCulture()), due);
  EXPECT_EQ(daily().dueTime(), due);
  EXPECT_EQ(currentItem(), 1);
  EXPECT_EQ(clickableDays(), "0100000");
  EXPECT_EQ(w.game.prefs->getInt(keys::kMyGold, 0), 600);  // day 1 gives 100 coins
  EXPECT_TRUE(shown("Result"));
  EXPECT_TRUE(shown("Result/CH"));
  EXPECT_FALSE(shown("Result/FH"));
  EXPECT_TRUE(w.component<qv::ui::Image>("/Daily/Result/Picture").enabled());
  // The picture belongs to the day just claimed, index 0, although the stored day has already
  // moved on to 1.
  EXPECT_EQ(w.component<qv::ui::Image>("/Daily/Result/Picture").sprite.name, "reward0");
}

TEST_F(DailyRewardTest, TheCountdownWaitsForOkAfterASuccessfulClaim) {
  start();
  claim(0);
  // The clock moves while the success dialog is up, so a countdown that was running would have
  // replaced the "-".
  clock.advance(1);
  w.frame();
  EXPECT_FALSE(shown("Button"));
  EXPECT_EQ(text("Timer"), "-");  // frozen while the success dialog is up
  pressOk();
  EXPECT_FALSE(shown("Result"));
  EXPECT_TRUE(shown("Timer"));
  EXPECT_TRUE(shown("Remaining"));
  EXPECT_FALSE(shown("Claim"));
  // The second that passed behind the dialog counts: 24 h less 1 s.
  EXPECT_EQ(text("Timer"), "23:59:59");
  // Added to the second already gone, this puts the clock 1 s past the due time. Landing exactly
  // on it would not do, as equal times still count as waiting.
  clock.advance(24 * 3600L);
  w.frame();
  EXPECT_TRUE(daily().bonusReady());
  EXPECT_TRUE(shown("Button"));
}

// Without rounding down, the 24 h left would lose its whole day and read "0:0:0", as if the wait
// were over.
TEST_F(DailyRewardTest, TheCountdownRightAfterAClaimNeverReadsAFullDay) {
  clock.setMillisecond(400);  // the claim, and OK, come part way into a second
  start();
  claim(0);
  pressOk();
  EXPECT_EQ(text("Timer"), "23:59:59");
}

TEST_F(DailyRewardTest, ASecondClaimWhileTheDialogIsOpenIsRefused) {
  start();
  claim(0);
  const std::string due = storedDue();
  // Index 1 is the day that the first claim made clickable, so a wrong day is not what gets this
  // claim refused.
  claim(1);
  EXPECT_FALSE(daily().lastClaimSucceeded());
  EXPECT_EQ(currentItem(), 1);
  // A refused claim must not push the due time further away, nor move the day on.
  EXPECT_EQ(storedDue(), due);
  EXPECT_TRUE(shown("Result/FH"));
  EXPECT_TRUE(shown("Result/FD"));
  EXPECT_FALSE(shown("Result/CH"));
  EXPECT_FALSE(w.component<qv::ui::Image>("/Daily/Result/Picture").enabled());
}

TEST_F(DailyRewardTest, TheLastDayWrapsToTheFirst) {
  w.game.prefs->setInt(keys::kCurrentItem, 6);
  start();
  claim(6);
  EXPECT_EQ(currentItem(), 0);
  // The wrap also clears the row: no day keeps its claimed mark when the next round starts.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(daySprite(i), "day") << i;
  EXPECT_EQ(clickableDays(), "1000000");
}

TEST_F(DailyRewardTest, ClaimedDaysShowTheirMarkAndTheLastRewardPicture) {
  w.game.prefs->setInt(keys::kCurrentItem, 3);
  start();
  // Days before the stored index count as claimed, so index 3 marks 0, 1 and 2. The picture is
  // that of the last one claimed, 3 - 1 = 2.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(daySprite(i), i < 3 ? "claimed" : "day") << i;
  EXPECT_EQ(w.component<qv::ui::Image>("/Daily/Result/Picture").sprite.name, "reward2");
  EXPECT_EQ(clickableDays(), "0001000");
}

TEST_F(DailyRewardTest, AMedikitDayAddsToTheKitsAndLeavesTheCoins) {
  w.game.prefs->setInt(keys::kCurrentItem, 3);
  // Coins are seeded so that a claim that paid out coins as well as kits would show.
  w.game.prefs->setInt(keys::kMyGold, 40);
  start();
  claim(3);
  EXPECT_EQ(w.game.prefs->getInt(keys::kMadikit, 0), 3);  // one kit to start with, two more
  EXPECT_EQ(w.game.prefs->getInt(keys::kMyGold, 0), 40);
}

// The row holds indexes 0 to 6, so 9 matches no day. A claim still adds one to the stored index,
// giving 10 whichever day is passed in; the step back to 0 is seen after index 6.
TEST_F(DailyRewardTest, ADayIndexOutsideTheRowLeavesNoDayClickableButStillMovesOn) {
  w.game.prefs->setInt(keys::kCurrentItem, 9);
  start();
  EXPECT_EQ(clickableDays(), "0000000");
  claim(0);
  EXPECT_EQ(currentItem(), 10);
}

struct DueCase {
  const char* stored;  // "+25h", "-1h", "-1s" and "now" are relative to the clock
  bool ready;
  // The text expected after one frame; "-" means the countdown wrote nothing because the bonus is
  // ready.
  const char* timer;
};

// The fixture is already a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class StoredDueTest : public DailyRewardTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(StoredDueTest, ABonusIsReadyOnceTheDueTimeHasPassedOrDoesNotRead) {
  std::string stored = GetParam().stored;
  // Any other text goes into the store as it is, which is how the rows that are not dates get
  // there.
  if (stored == "+25h" || stored == "-1h" || stored == "now" || stored == "-1s") {
    const TimeSpan offset = stored == "+25h"  ? TimeSpan::fromHours(25)
                            : stored == "-1h" ? TimeSpan::fromHours(-1)
                            : stored == "-1s" ? TimeSpan::fromSeconds(-1)
                                              : TimeSpan::fromSeconds(0);
    // Measured from start_, which is still the clock's time because this test does not advance it.
    const DateTime due = start_ + offset;
    stored = qv::clock::formatGeneral(due, qv::clock::defaultCulture());
  }
  w.game.prefs->setString(keys::kFutureDate, stored);
  start();
  EXPECT_EQ(daily().bonusReady(), GetParam().ready);
  EXPECT_EQ(shown("Button"), GetParam().ready);
  EXPECT_EQ(text("Timer"), GetParam().timer);
}

// Text that does not read as a date, such as one with month 13, counts as a due time long past, so
// the bonus is ready instead of locked. For a due time 25 h ahead the day drops out and the timer
// shows "1:0:0".
INSTANTIATE_TEST_SUITE_P(Stored, StoredDueTest,
                         ::testing::Values(DueCase{"", true, "-"}, DueCase{"not a date", true, "-"},
                                           DueCase{"13/45/2026 7:05:09 PM", true, "-"},
                                           DueCase{"-1h", true, "-"}, DueCase{"-1s", true, "-"},
                                           // equal times still count as waiting
                                           DueCase{"now", false, "0:0:0"},
                                           DueCase{"+25h", false, "1:0:0"}));

TEST_F(DailyRewardTest, BackClosesTheDayRowAfterTheWait) {
  start();
  daily().ButtonClicked("Back");
  // No frame has run since the click, so the dialog must still be up; it closes within the eight
  // frames that follow.
  EXPECT_TRUE(shown("Dialog"));
  w.frames(8);
  EXPECT_FALSE(shown("Dialog"));
  // Opening again after a close shows that Back leaves the row usable.
  daily().Open_Daily_Bonus();
  w.frames(8);
  EXPECT_TRUE(shown("Dialog"));
}

}  // namespace
}  // namespace quorvale
