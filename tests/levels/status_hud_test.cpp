// The harbour mission's status HUD, wired in the scene: the repair kit refills a damaged health
// bar and counts down, the hint goes away when tapped, and the back key pauses the level on
// the gameplay HUD's own pause panel.

#include <gtest/gtest.h>

#include "app/game_services.h"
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
  EXPECT_EQ(session.world().time().timeScale(), 0.0f);
}

}  // namespace
}  // namespace qv::levels
