/*
 * Drives a small parking scene through hand-sent trigger and collision events and checks what the
 * judge on the car makes of them. Time moves only when a test runs frames of 0.02 s, so each
 * expectation is a sum of settling and draining time: about 1 s until the bay counts, then 5 s to
 * empty the fill bar, which completes and pays the level. Later cases add a real car layout and
 * painted lines to decide whether the car stands in the bay at all. The last ones follow the hit
 * bar and the hit count, which is static and so shared by the tests here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include "core/saved_state_keys.h"

#include "gameplay/gameplay_canvas_panel.h"
#include "gameplay/playe_score_handler.h"
#include "gameplay_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"

namespace quorvale {
namespace {

using Outcome = GamePlayCanvasPanel::Outcome;
using testing::GameplayWorld;
using testing::LotOptions;
using testing::lotScene;

class ParkingJudge : public ::testing::Test {
 protected:
  void start(int level) {
    w.start(lotScene(LotOptions().levels(level)), level);
    w.frame();
  }
  // Looked up again on each call, so after a Restart it gives the new scene's judge. Don't hold
  // the reference across a restart.
  [[nodiscard]] PlayeScore_Handler& judge() const {
    return w.component<PlayeScore_Handler>("/Vehicles/Car0");
  }
  [[nodiscard]] float bay() const { return w.fill("/HUD/FillBar"); }
  [[nodiscard]] float hits() const { return w.fill("/HUD/HitBar"); }
  // Seconds of frames until the fill bar starts to drop, up to `limit`.
  double secondsUntilTheBayCounts(double limit = 3.0) {
    // The exact comparison with 1 works because nothing touches the bar until draining starts. A
    // bay that never counts ends the loop at the limit instead of hanging the test, and a bar
    // already below 1 gives 0.
    double seconds = 0.0;
    while (bay() == 1.0f && seconds < limit) {
      w.frame();
      seconds += 0.02;
    }
    return seconds;
  }
  std::vector<std::string> labels() const {
    return {w.text("/HUD/Complete/Time"), w.text("/HUD/Complete/Bonus"),
            w.text("/HUD/Complete/RewardHit"), w.text("/HUD/Complete/Total")};
  }

  GameplayWorld w;
};

TEST_F(ParkingJudge, ABaySettlesForASecondThenDrainsForFiveAndCompletesTheLevel) {
  start(1);
  w.enterTrigger("Park");
  EXPECT_NEAR(secondsUntilTheBayCounts(), 1.0, 0.05);
  EXPECT_TRUE(judge().player_in_triggerstay);
  // Together with the settle second this makes about 5.8 s, so roughly 0.04 of the bar is left and
  // the level must still be open. The next 0.3 s carries it past 6 s.
  w.run(4.8);
  EXPECT_EQ(w.hud().outcome(), Outcome::undecided);
  EXPECT_GT(bay(), 0.0f);
  w.run(0.3);
  EXPECT_EQ(bay(), 0.0f);
  EXPECT_EQ(w.hud().outcome(), Outcome::completed);
  EXPECT_EQ(labels(), (std::vector<std::string>{"95", "25", "70", "190"}));
  // The default of -1 tells a balance that was never written from one written as 0.
  EXPECT_EQ(w.prefs().getInt(keys::kMyGold, -1), 190);
}

struct SettleCase {
  const char* name;
  std::vector<const char*> before;  // triggers entered first, for `beforeSeconds`
  double beforeSeconds;
  double countsAfter;  // seconds in the bay before the fill bar moves
};

class SettleTimer : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleTimer, RunsDownInEveryTriggerOnceForEach) {
  const SettleCase& c = GetParam();
  GameplayWorld w;
  w.start(lotScene(), 1);
  w.frame();
  // All of these stay entered while the car is in the bay, so their share of the countdown goes on
  // beside the bay's own.
  for (const char* tag : c.before) w.enterTrigger(tag);
  w.run(c.beforeSeconds);
  w.enterTrigger("Park");
  double seconds = 0.0;
  while (w.fill("/HUD/FillBar") == 1.0f && seconds < 3.0) {
    w.frame();
    seconds += 0.02;
  }
  EXPECT_NEAR(seconds, c.countsAfter, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettleTimer,
    ::testing::Values(SettleCase{"BayAlone", {}, 0.0, 1.0},
                      SettleCase{"InsideAnotherTriggerToo", {"Zone"}, 0.0, 0.5},
                      SettleCase{"SettledInAnotherTriggerFirst", {"Zone"}, 1.5, 0.02},
                      SettleCase{"TwoOtherTriggersForHalfASecond", {"Zone", "Ramp"}, 0.5, 0.02}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ParkingJudge, LeavingTheBayKeepsTheBarAndStartsTheSettleSecondAgain) {
  start(1);
  w.enterTrigger("Park");
  w.run(4.0);  // 1 s settling, 3 s draining: 0.4 left
  ASSERT_NEAR(bay(), 0.4f, 0.01f);
  w.leaveTrigger("Park");
  EXPECT_FLOAT_EQ(judge().settleTimer(), 4.0f);
  EXPECT_FALSE(judge().player_in_triggerstay);
  const float left = bay();
  w.run(2.0);
  EXPECT_FLOAT_EQ(bay(), left);
  w.enterTrigger("Park");
  w.run(0.9);
  EXPECT_FLOAT_EQ(bay(), left) << "a new settle second first";
  // With the 0.9 s before, this is 2 s since coming back: 1 s to settle and 1 s of draining at 0.2
  // a second.
  w.run(1.1);
  EXPECT_NEAR(bay(), left - 0.2f, 0.01f);
}

TEST_F(ParkingJudge, LeavingAnyTriggerStartsTheSettleTimerAgain) {
  start(1);
  w.enterTrigger("Zone");
  w.run(0.6);
  EXPECT_LT(judge().settleTimer(), 3.5f);
  w.leaveTrigger("Zone");
  EXPECT_FLOAT_EQ(judge().settleTimer(), 4.0f);
}

TEST_F(ParkingJudge, TheRewardIsPaidOnceWhileTheCarStaysInTheBay) {
  start(10);
  w.prefs().setInt(keys::kMyGold, 1000);
  w.enterTrigger("Park");
  w.run(6.1);
  ASSERT_EQ(w.hud().outcome(), Outcome::completed);
  EXPECT_EQ(labels(), (std::vector<std::string>{"200", "150", "140", "490"}));
  EXPECT_EQ(w.prefs().getInt(keys::kMyGold, 0), 1490);
  EXPECT_TRUE(judge().callonce);
  EXPECT_EQ(judge().balanceBeforeReward(), 1000);
  EXPECT_EQ(judge().paidBalance(), 1490);
  w.run(1.0);  // the freeze comes 2.7 s after completion
  // A balance the reward could not produce: paying again would give 497 and rewriting the old
  // result 1490. About 1.6 s of the following run lies before the freeze, so the judge still has
  // live frames in which to go wrong.
  w.prefs().setInt(keys::kMyGold, 7);
  w.run(2.0);
  EXPECT_EQ(w.prefs().getInt(keys::kMyGold, 0), 7) << "no second payment, not even a rewrite";
}

TEST_F(ParkingJudge, LevelTwoShowsAndPaysItsOwnTotal) {
  start(2);
  w.enterTrigger("Park");
  w.run(6.1);
  // The total is a figure of its own, not the sum of the rows: 115 + 35 + 70 would be 220, but 205
  // is shown and paid.
  EXPECT_EQ(labels(), (std::vector<std::string>{"115", "35", "70", "205"}));
  EXPECT_EQ(w.prefs().getInt(keys::kMyGold, 0), 205);
}

TEST_F(ParkingJudge, ALevelBeyondTheTableCompletesButPaysNothing) {
  w.start(lotScene(LotOptions().levels(21)), 21);
  // Its countdown of 0.01 s would fail it first; keep the HUD's countdown out of the way.
  w.hud().timer_value = 100.0f;
  w.frame();
  w.enterTrigger("Park");
  w.run(6.1);
  EXPECT_EQ(w.hud().outcome(), Outcome::completed);
  EXPECT_EQ(labels(), (std::vector<std::string>(4, "scene")));
  // Asks for the key itself, since a stored 0 would also be a write.
  EXPECT_FALSE(w.prefs().has(keys::kMyGold));
  EXPECT_FALSE(judge().callonce);
}

TEST_F(ParkingJudge, ABayEmptiedAfterTheLevelFailedStillPays) {
  start(3);
  w.enterTrigger("Park");
  // 1 s settling and 4 s draining leave about 0.2 in the bar, which the 1.1 s after the failure
  // empties. The outcome stays failed although the reward is paid.
  w.run(5.0);
  w.hud().GameFailed();  // the game freezes 2.7 s later; the bay empties before that
  w.run(1.1);
  EXPECT_EQ(w.hud().outcome(), Outcome::failed);
  EXPECT_EQ(w.text("/HUD/Complete/Total"), "325");
  EXPECT_EQ(w.prefs().getInt(keys::kMyGold, 0), 325);
}

// A car of the standard layout (track 1.55 m, wheelbase 2.6 m) in a bay painted 2.8 x 5.4 m,
// whose trigger fills the lines up to their inner edges (2.64 x 5.24 m). The car's place is
// given in the bay's frame: across (to the left of a car parked nose in), along, and its yaw.
constexpr const char* kJudgedCar = R"(, {"type": "VehicleController"})";
constexpr const char* kPaintedBay = R"(, "components": [
    {"type": "Collider", "shape": "box", "size": [2.64, 1.2, 5.24], "center": [0, 0.62, 0],
     "isTrigger": true},
    {"type": "BayLines", "ref_lines": "Lines", "ref_lines_lit": "LinesLit"}],
   "children": [{"name": "Lines"}, {"name": "LinesLit", "shown": false}])";
constexpr const char* kBayPath = "/Levels/L1/Bay";

// Sets the pose only; the trigger has to be entered separately. The offset is turned by the bay's
// rotation and the yaw is applied after it, so the same numbers mean the same place in a bay
// facing any way.
void placeInBay(GameplayWorld& w, float across, float along, float yawDeg) {
  const qv::scene::Node& bay = w.node(kBayPath);
  qv::scene::Node& car = w.node("/Vehicles/Car0");
  car.setPosition(bay.position() + bay.rotation() * glm::vec3(across, 0.0f, along));
  car.setRotation(bay.rotation() *
                  glm::angleAxis(glm::radians(yawDeg), glm::vec3(0.0f, 1.0f, 0.0f)));
}

struct BayCase {
  const char* name;
  float across;
  float along;
  float yawDeg;
  bool parks;
};

class StandingInTheBay : public ::testing::TestWithParam<BayCase> {};

TEST_P(StandingInTheBay, NeedsEveryTyreInsideTheLinesAndTheCarAlongTheBay) {
  const BayCase& c = GetParam();
  GameplayWorld w;
  w.start(lotScene(LotOptions().vehicle(kJudgedCar).bay(kPaintedBay)), 1);
  w.frame();
  placeInBay(w, c.across, c.along, c.yawDeg);
  // Sent whatever the pose, so a case that must not park is refused by the lines or the angle and
  // not for want of a trigger.
  w.enterTrigger("Park", "/Vehicles/Car0", kBayPath);
  w.run(6.1);
  EXPECT_EQ(w.hud().outcome() == Outcome::completed, c.parks);
  EXPECT_EQ(w.fill("/HUD/FillBar") < 1.0f, c.parks) << "outside the lines nothing drains";
  EXPECT_EQ(w.shown(std::string(kBayPath) + "/LinesLit"), c.parks);
  EXPECT_EQ(w.shown(std::string(kBayPath) + "/Lines"), !c.parks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandingInTheBay,
    ::testing::Values(BayCase{"Centred", 0.0f, 0.0f, 0.0f, true},
                      BayCase{"CentredTailIn", 0.0f, 0.0f, 180.0f, true},
                      BayCase{"ThirtyCentimetresOffAcross", 0.3f, 0.0f, 0.0f, true},
                      BayCase{"HalfAMetreDeeper", 0.0f, 0.5f, 0.0f, true},
                      BayCase{"FourteenDegreesSkew", 0.0f, 0.0f, 14.0f, true},
                      BayCase{"TailInFourteenDegreesSkew", 0.0f, 0.0f, -166.0f, true},
                      // Turned 10 degrees and 0.45 m across: only the front left tyre is over.
                      BayCase{"OneWheelOut", 0.45f, 0.0f, 10.0f, false},
                      BayCase{"AcrossTwoBays", 1.4f, 0.0f, 0.0f, false},
                      BayCase{"RearWheelsOverTheBackLine", 0.0f, -1.4f, 0.0f, false},
                      // Every tyre inside, but the car points too far off the bay's axis.
                      BayCase{"TwentyDegreesSkew", 0.0f, 0.0f, 20.0f, false},
                      BayCase{"ThirtyDegreesSkew", 0.0f, 0.0f, 30.0f, false},
                      BayCase{"Sideways", 0.0f, 0.0f, 90.0f, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ParkingJudge, SteppingOutOfTheLinesIsLeavingTheBay) {
  w.start(lotScene(LotOptions().vehicle(kJudgedCar).bay(kPaintedBay)), 1);
  w.frame();
  placeInBay(w, 0.0f, 0.0f, 0.0f);
  w.enterTrigger("Park", "/Vehicles/Car0", kBayPath);
  w.run(3.0);  // 1 s settling, 2 s draining
  ASSERT_NEAR(bay(), 0.6f, 0.01f);
  EXPECT_TRUE(w.shown(std::string(kBayPath) + "/LinesLit"));

  placeInBay(w, 1.0f, 0.0f, 0.0f);  // still over the trigger, two tyres over the line
  // No leaveTrigger is sent: one frame with tyres over the line has to reset the timer by itself.
  w.frame();
  EXPECT_FLOAT_EQ(judge().settleTimer(), 4.0f);
  EXPECT_FALSE(judge().player_in_triggerstay);
  EXPECT_FALSE(w.shown(std::string(kBayPath) + "/LinesLit"));
  const float left = bay();
  w.run(2.0);
  EXPECT_FLOAT_EQ(bay(), left);

  // The trigger was never left, so standing inside the lines again is enough to start settling.
  placeInBay(w, 0.1f, 0.0f, 0.0f);
  w.run(0.9);
  EXPECT_FLOAT_EQ(bay(), left) << "a new settle second first";
  // The lit lines follow the car's place, not the bar: they are on during the settle second,
  // before anything drains.
  EXPECT_TRUE(w.shown(std::string(kBayPath) + "/LinesLit"));
  w.leaveTrigger("Park");
  EXPECT_FALSE(w.shown(std::string(kBayPath) + "/LinesLit")) << "out when the car drives off";
}

TEST_F(ParkingJudge, HurdleHitsDrainTheHitBarAndTheFourthFailsAtOnce) {
  start(1);
  for (const float expected : {0.8f, 0.6f, 0.4f}) {
    w.collide("hurdle");
    EXPECT_NEAR(hits(), expected, 1e-6f);
  }
  w.collide("wall");
  // Only hurdles are counted; the wall changes neither the count nor the outcome.
  EXPECT_EQ(PlayeScore_Handler::count, 3);
  EXPECT_EQ(w.hud().outcome(), Outcome::undecided) << "three hits and a wall do not fail";

  w.collide("hurdle");
  EXPECT_EQ(w.hud().outcome(), Outcome::failed);
  EXPECT_EQ(PlayeScore_Handler::count, 4);
  // 0.2 before and 0.2 after the signal: 32-bit rounding of 1 - 5 x 0.2 leaves 2^-25, which
  // is above 0, so this hit's own check does not fail the level a second time.
  EXPECT_FLOAT_EQ(hits(), 2.98023224e-08f);

  // Hits go on counting after the failure, and the tiny remainder in the bar ends at exactly 0
  // instead of going negative.
  w.collide("hurdle");
  EXPECT_EQ(PlayeScore_Handler::count, 5);
  EXPECT_EQ(hits(), 0.0f);
  w.run(1.3);
  EXPECT_EQ(w.text("/HUD/Failed/Hits"), "5") << "the panel shows the count when it opens";
}

TEST_F(ParkingJudge, AnyCollisionWithAnEmptyHitBarFails) {
  start(1);
  w.component<qv::ui::Image>("/HUD/HitBar").setFillAmount(0.0f);
  // The kerb is no hurdle, so the count stays 0 and the empty bar alone causes the failure.
  w.collide("kerb");
  EXPECT_EQ(w.hud().outcome(), Outcome::failed);
  EXPECT_EQ(PlayeScore_Handler::count, 0);
}

TEST_F(ParkingJudge, ARestartAfterTwoHitsStartsAgainFromNoHits) {
  start(1);
  w.collide("hurdle");
  w.collide("hurdle");
  ASSERT_EQ(PlayeScore_Handler::count, 2);
  w.hud().Restart();
  w.frames(2);
  // The count is static and outlives the scene, so a restart has to clear it explicitly; otherwise
  // the second hit of the new run would already be the fourth.
  EXPECT_EQ(PlayeScore_Handler::count, 0);
  EXPECT_FLOAT_EQ(hits(), 1.0f) << "the new scene's bar";
  EXPECT_FALSE(judge().callonce);
}

}  // namespace
}  // namespace quorvale
