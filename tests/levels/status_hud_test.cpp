// The harbour mission's status HUD, wired in the scene: hard impacts of the car drain the health
// bar and a wrecked car fails the level, the repair kit refills a damaged health bar and counts
// down, the hint goes away when tapped, and the back key pauses the level on the gameplay HUD's
// own pause panel.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/game_services.h"
#include "core/game_controller.h"
#include "gameplay/ui_controller.h"
#include "mission_drive.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace qv::levels {
namespace {

constexpr int kHarbour = 2;

class StatusHud : public ::testing::Test {
 protected:
  StatusHud() : session(kHarbour, 1) {}
  scene::Node& node(const std::string& path) {
    scene::Node* n = session.world().find(path);
    if (n == nullptr) throw std::runtime_error("no node " + path);
    return *n;
  }
  void tap(const std::string& path) {
    const std::string error = session.services().tapNode(node(path), [this] { session.frame(); });
    ASSERT_TRUE(error.empty()) << error;
  }
  MissionSession session;
};

TEST_F(StatusHud, RepairKitRefillsTheHealthBarOnce) {
  ASSERT_TRUE(session.error().empty()) << session.error();
  for (int i = 0; i < 3; ++i) session.frame();
  auto* hud = node("/StatusHud").getComponent<quorvale::UIController>();
  auto* bar = node("/StatusHud/Health/Track/Fill").getComponent<ui::Image>();
  auto* count = node("/StatusHud/Kit/Count").getComponent<ui::Label>();
  ASSERT_TRUE(hud && bar && count);
  EXPECT_EQ(count->text(), "1");
  hud->damage_HealthBAR(35.0f);
  EXPECT_NEAR(bar->fillAmount(), 0.65f, 1e-4f);
  tap("/StatusHud/Kit");
  for (int i = 0; i < 10; ++i) session.frame();  // the kit's click sequence waits 0.1 s
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(count->text(), "0");
  hud->damage_HealthBAR(35.0f);
  tap("/StatusHud/Kit");
  for (int i = 0; i < 10; ++i) session.frame();
  EXPECT_NEAR(bar->fillAmount(), 0.65f, 1e-4f) << "no kits left";
}

TEST_F(StatusHud, HardImpactsWreckTheCarAndFailTheLevel) {
  ASSERT_TRUE(session.error().empty()) << session.error();
  for (int i = 0; i < 3; ++i) session.frame();
  const int vehicle = quorvale::Game_Controller::Instance().selected_vechicle;
  scene::Node& car = node(fmt::format("/Vehicles/Vehicle{}", vehicle));
  auto* bar = node("/StatusHud/Health/Track/Fill").getComponent<ui::Image>();
  ASSERT_NE(bar, nullptr);
  auto crash = [&](float speed) {
    scene::Contact c;
    c.other = &node("/City");
    c.impactSpeed = speed;
    session.world().sendCollisionEnter(car, c);
  };
  crash(1.0f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f) << "a touch does no damage";
  crash(9.0f);
  EXPECT_LT(bar->fillAmount(), 0.5f);
  EXPECT_GT(bar->fillAmount(), 0.0f);
  crash(9.0f);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  for (int i = 0; i < 15; ++i) session.frame();  // the status HUD reports 0.24 s later
  EXPECT_TRUE(node("/StatusHud/Wrecked").shownInHierarchy());
  EXPECT_FALSE(node("/HUD/Failed").shownInHierarchy());
  for (int i = 0; i < 65; ++i) session.frame();  // the level's failed panel 1.2 s after that
  EXPECT_TRUE(node("/HUD/Failed").shownInHierarchy());
  EXPECT_FALSE(node("/HUD/Complete").shownInHierarchy());
}

TEST_F(StatusHud, HintHidesWhenTapped) {
  ASSERT_TRUE(session.error().empty()) << session.error();
  for (int i = 0; i < 3; ++i) session.frame();
  ASSERT_TRUE(node("/StatusHud/Hint").shownInHierarchy());
  tap("/StatusHud/Hint");
  for (int i = 0; i < 10; ++i) session.frame();
  EXPECT_FALSE(node("/StatusHud/Hint").shownInHierarchy());
}

TEST_F(StatusHud, BackKeyPausesOnTheLevelsPausePanel) {
  ASSERT_TRUE(session.error().empty()) << session.error();
  for (int i = 0; i < 3; ++i) session.frame();
  ASSERT_FALSE(node("/HUD/Pause").shownInHierarchy());
  session.services().scriptKey("Escape", true);
  session.frame();
  session.services().scriptKey("Escape", false);
  session.frame();
  EXPECT_TRUE(node("/HUD/Pause").shownInHierarchy());
  auto* left = node("/HUD/Pause/Panel/Remaining").getComponent<ui::Label>();
  ASSERT_NE(left, nullptr);
  EXPECT_NE(left->text(), "0") << "the level's pause shows the seconds left";
  for (int i = 0; i < 65; ++i) session.frame();  // the game freezes a second after the pause
  EXPECT_EQ(session.world().time().timeScale(), 0.0f);
}

}  // namespace
}  // namespace qv::levels
