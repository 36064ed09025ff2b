// The level flow while a replay plays: nothing it would do for a live run happens (the judge,
// hurdle hits, the countdown's failure, the payout, the unlock, the stars); the director's
// camera math; and the HUD texts taken and put back.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "core/game_controller.h"
#include "core/saved_state_keys.h"
#include "gameplay/playe_score_handler.h"
#include "gameplay/replay_camera.h"
#include "gameplay/replay_mode.h"
#include "gameplay_world.h"
#include "platform/prefs/pref_store.h"

namespace quorvale {
namespace {

using testing::GameplayWorld;
using testing::LotOptions;
using testing::lotScene;
using Outcome = GamePlayCanvasPanel::Outcome;

constexpr const char* kStarRow = R"(, {"name": "Stars", "components": [
    {"type": "LevelStars", "ref_stars": ["S0", "S1", "S2"], "StarSprite": "gold",
     "NoStarSprite": "dim"}], "children": [
    {"name": "S0", "components": [{"type": "Image"}]},
    {"name": "S1", "components": [{"type": "Image"}]},
    {"name": "S2", "components": [{"type": "Image"}]}]})";

class ReplayingLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    Game_Controller::Instance().selected_Mission = 1;
    w.start(lotScene(LotOptions().completeChildren(kStarRow)), 1);
    w.frame();
  }
  void TearDown() override { ReplayMode::end(); }
  GameplayWorld w;
};

TEST_F(ReplayingLevel, TheBayTheHurdlesAndTheCountdownDecideNothing) {
  ReplayMode::begin({});
  w.enterTrigger("Park");
  w.run(7.5);  // a live run completes after six seconds in the bay
  for (int i = 0; i < 5; ++i) w.collide("hurdle");  // the fourth fails a live run
  w.run(25.0);                                      // level 1's countdown runs out
  EXPECT_EQ(w.hud().outcome(), Outcome::undecided);
  EXPECT_EQ(PlayeScore_Handler::count, 0);
  EXPECT_FALSE(w.shown("/HUD/Complete"));
  EXPECT_FALSE(w.shown("/HUD/Failed"));
  EXPECT_EQ(w.prefs().getInt(keys::kMyGold, 0), 0);
}

TEST_F(ReplayingLevel, ThePanelBroughtBackKeepsNothingAgain) {
  ReplayMode::begin({});
  w.hud().showResultAgain(Outcome::completed, {20.0f, 0}, GamePlayCanvasPanel::FailCause::unknown);
  ASSERT_TRUE(w.shown("/HUD/Complete"));
  EXPECT_EQ(w.game.world->time().timeScale(), 0.0f);
  EXPECT_FALSE(w.prefs().has(keys::levelStarsKey(1, 1))) << "stars kept by a replay";
  EXPECT_FALSE(w.prefs().has("LevelsComplete1")) << "a level opened by a replay";
  ReplayMode::end();

  // The same panel shown for a live run does both.
  w.node("/HUD/Complete").setShown(false);
  w.hud().showResultAgain(Outcome::completed, {20.0f, 0}, GamePlayCanvasPanel::FailCause::unknown);
  EXPECT_EQ(w.prefs().getInt(keys::levelStarsKey(1, 1), 0), 3);
  EXPECT_EQ(w.prefs().getInt("LevelsComplete1", 0), 1);
}

TEST_F(ReplayingLevel, HudTextsComeBackAtTheirPaths) {
  qv::scene::Node& hud = w.node("/HUD");
  const std::vector<PanelText> taken = panelTexts(hud);
  ASSERT_FALSE(taken.empty());
  for (const PanelText& t : taken) {
    if (auto* label = hud.findDescendant(t.path)->getComponent<qv::ui::Label>()) {
      label->setText("changed");
    }
  }
  restorePanelTexts(hud, taken);
  EXPECT_EQ(panelTexts(hud), taken);
  // A path the HUD no longer has is passed over.
  restorePanelTexts(hud, {{"Nowhere/Label", "x"}});
  EXPECT_EQ(panelTexts(hud), taken);
}

struct ShareCase {
  float secondsLeft;
  float share;
};

void PrintTo(const ShareCase& c, std::ostream* os) {
  *os << c.secondsLeft << " s left";
}

class TopDownShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(TopDownShare, ChaseUntilTheLastSecondsThenEasedOverTheBlend) {
  const DirectorTiming timing{3.0f, 1.0f};
  EXPECT_NEAR(topDownShare(GetParam().secondsLeft, timing), GetParam().share, 1e-4f)
      << GetParam().secondsLeft << " s left";
}

INSTANTIATE_TEST_SUITE_P(Cases, TopDownShare,
                         ::testing::Values(ShareCase{30.0f, 0.0f}, ShareCase{4.0f, 0.0f},
                                           ShareCase{3.5f, 0.5f}, ShareCase{3.75f, 0.15625f},
                                           ShareCase{3.0f, 1.0f}, ShareCase{0.0f, 1.0f},
                                           ShareCase{NAN, 0.0f}));

TEST(DirectorCamera, OverheadLooksStraightDownWithTheTopAhead) {
  const glm::vec3 spot{4.0f, 0.0f, -2.0f};
  const qv::vehicle::CameraPose pose = overhead(spot, 18.0f, {1.0f, -0.5f, 0.0f});
  EXPECT_NEAR(glm::distance(pose.position, spot + glm::vec3(0.0f, 18.0f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(pose.forward(), glm::vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(pose.up(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
  // Looking straight down already: the top of the picture is still some way, not NaN.
  const qv::vehicle::CameraPose down = overhead(spot, 18.0f, {0.0f, -1.0f, 0.0f});
  EXPECT_FALSE(std::isnan(down.up().x));
}

TEST(DirectorCamera, BlendRunsFromOnePoseToTheOther) {
  qv::vehicle::CameraPose chase;
  chase.position = {0.0f, 2.0f, -6.0f};
  chase.lookAt = {0.0f, 1.0f, 0.0f};
  const qv::vehicle::CameraPose top = overhead({0.0f, 0.0f, 0.0f}, 18.0f, {0.0f, 0.0f, 1.0f});
  EXPECT_EQ(blendPoses(chase, top, 0.0f).position, chase.position);
  EXPECT_NEAR(glm::distance(blendPoses(chase, top, 1.0f).forward(), top.forward()), 0.0f, 1e-5f);
  const qv::vehicle::CameraPose half = blendPoses(chase, top, 0.5f);
  EXPECT_NEAR(glm::distance(half.position, glm::vec3(0.0f, 10.0f, -3.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(half.rotation), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace quorvale
