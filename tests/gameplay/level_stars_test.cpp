// The stars of a completed level: the rule, the level-complete panel's row and the best result
// kept for the level selection.

#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/level_stars.h"
#include "gameplay_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"

namespace quorvale {
namespace {

using testing::GameplayWorld;
using testing::LotOptions;
using testing::lotScene;

struct RuleCase {
  float secondsLeft;
  float countdown;
  int hits;
  int stars;
};

class StarRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StarRule, ThreeLessOneForLittleTimeLeftAndOneForEachOfTheFirstTwoHits) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(starsFor(c.secondsLeft, c.countdown, c.hits), c.stars);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarRule,
    ::testing::Values(RuleCase{10.0f, 25.0f, 0, 3},
                      RuleCase{6.25f, 25.0f, 0, 3},  // a quarter exactly
                      RuleCase{6.2f, 25.0f, 0, 2}, RuleCase{-0.5f, 25.0f, 0, 2},
                      RuleCase{10.0f, 25.0f, 1, 2}, RuleCase{3.0f, 25.0f, 1, 1},
                      RuleCase{10.0f, 25.0f, 2, 1}, RuleCase{1.0f, 25.0f, 3, 1},
                      RuleCase{0.0f, 0.0f, 0, 3},  // no countdown to go by
                      RuleCase{0.0f, 0.0f, 1, 2}));

constexpr const char* kStarRow = R"(, {"name": "Stars", "components": [
    {"type": "LevelStars", "ref_stars": ["S0", "S1", "S2"], "StarSprite": "gold",
     "NoStarSprite": "dim"}], "children": [
    {"name": "S0", "components": [{"type": "Image"}]},
    {"name": "S1", "components": [{"type": "Image"}]},
    {"name": "S2", "components": [{"type": "Image"}]}]})";

class LevelStarsPanel : public ::testing::Test {
 protected:
  // Plays level 1 (25 s): `hits` hurdle hits, `idle` seconds, then straight into the bay.
  void play(int hits, double idle) {
    for (int i = 0; i < hits; ++i) w.collide("hurdle");
    w.run(idle);
    w.enterTrigger("Park");
    w.run(6.1 + 1.3);  // completion, then the panel 1.2 s later
  }
  void restart() {
    w.leaveTrigger("Park");
    w.hud().Restart();
    w.frames(2);
  }
  // The panel's row, a letter a star: * earned, . missed.
  std::string row() const {
    std::string out;
    for (const char* s : {"S0", "S1", "S2"}) {
      const std::string& sprite =
          w.component<qv::ui::Image>(std::string("/HUD/Complete/Stars/") + s).sprite.name;
      out += sprite == "gold" ? "*" : sprite == "dim" ? "." : "?";
    }
    return out;
  }
  [[nodiscard]] int best() const { return w.prefs().getInt(keys::levelStarsKey(2, 1), 0); }

  GameplayWorld w;
};

TEST_F(LevelStarsPanel, ShowsWhatTheCompletionEarnedAndKeepsTheBestOfTheMissionsLevel) {
  Game_Controller::Instance().selected_Mission = 2;
  w.start(lotScene(LotOptions().completeChildren(kStarRow)), 1);
  w.frame();
  play(1, 13.0);  // one hit and under a quarter of the 25 s left
  ASSERT_TRUE(w.shown("/HUD/Complete"));
  EXPECT_EQ(row(), "*..");
  EXPECT_EQ(best(), 1);
  EXPECT_EQ(w.text("/HUD/Complete/Total"), "190") << "the figures stay the level table's";

  restart();
  play(0, 0.0);
  EXPECT_EQ(row(), "***");
  EXPECT_EQ(best(), 3);

  restart();
  play(2, 0.0);
  EXPECT_EQ(row(), "*..");
  EXPECT_EQ(best(), 3) << "a worse drive keeps the best";
  EXPECT_FALSE(w.prefs().has(keys::levelStarsKey(1, 1))) << "kept under its own mission";
}

TEST_F(LevelStarsPanel, HitsAfterTheCompletionCostNothing) {
  Game_Controller::Instance().selected_Mission = 2;
  w.start(lotScene(LotOptions().completeChildren(kStarRow)), 1);
  w.frame();
  w.enterTrigger("Park");
  w.run(6.1);
  w.collide("hurdle");  // between the completion and the panel
  w.run(1.3);
  EXPECT_EQ(row(), "***");
}

}  // namespace
}  // namespace quorvale
