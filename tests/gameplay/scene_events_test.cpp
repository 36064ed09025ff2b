// Scene events wired in the scene file: a zone the car drives into wakes the dog, hard impacts
// drain the status HUD's health bar, and a banner shown passes its report on.

#include <gtest/gtest.h>

#include <string>

#include "gameplay/guides.h"
#include "gameplay/scene_events.h"
#include "gameplay_world.h"
#include "platform/scene/contact.h"
#include "platform/scene/node.h"
#include "platform/ui/image.h"

namespace quorvale {
namespace {

using testing::GameplayWorld;

// The once flag is spliced in without quotes, so the scene reads it as a JSON boolean. The zone's
// two bindings send opposite values to the dog, so the dog's single flag shows which of them ran
// last. The banner sets the same flag to true, so a test must clear it before using the banner to
// set it again.
std::string eventScene(bool once) {
  return std::string(R"({"nodes": [
  {"name": "Car", "tag": "Player", "components": [{"type": "PlayerContactEvents",
    "onHardImpact": [{"target": "/Status", "call": "UIController.damage_HealthBAR"}]}]},
  {"name": "Dog", "components": [{"type": "Animal_Enemy_Handler"}]},
  {"name": "Zone", "tag": "AnimalTrigger", "components": [{"type": "SceneTrigger", "once": )") +
         (once ? "true" : "false") + R"(,
    "onEnter": [{"target": "/Dog", "call": "Animal_Enemy_Handler.SetEnemyNear", "arg": true}],
    "onExit": [{"target": "/Dog", "call": "Animal_Enemy_Handler.SetEnemyNear", "arg": false}]}]},
  {"name": "Banner", "shown": false, "components": [{"type": "ShownEvents",
    "onShown": [{"target": "/Dog", "call": "Animal_Enemy_Handler.SetEnemyNear", "arg": true}]}]},
  {"name": "Status", "components": [{"type": "Canvas"},
    {"type": "UIController", "ref_HealthBar": "Health"}],
   "children": [{"name": "Health", "components": [{"type": "Image", "fillMethod": "horizontal"}]}]}
  ]})";
}

class SceneEvents : public ::testing::Test {
 protected:
  void start(bool once) {
    w.start(eventScene(once), 1, 0, "Street");
    w.frame();
  }
  // The contact as the car sees it: the other party is the zone. Tests send these messages to the
  // car directly, so no bodies have to overlap.
  qv::scene::Contact zoneContact() const {
    qv::scene::Contact c;
    c.other = &w.node("/Zone");
    c.otherTag = "AnimalTrigger";
    return c;
  }
  // No enter message is ever sent, so the first stay after the start or after a leave has to count
  // as the entry.
  void stay() { w.game.world->sendTriggerStay(w.node("/Car"), zoneContact()); }
  void leave() { w.game.world->sendTriggerExit(w.node("/Car"), zoneContact()); }
  void hit(float speed) {
    qv::scene::Contact c;
    c.other = &w.node("/Dog");
    c.otherTag = "hurdle";
    c.impactSpeed = speed;
    w.game.world->sendCollisionEnter(w.node("/Car"), c);
  }
  [[nodiscard]] bool dogWoken() const {
    return w.component<Animal_Enemy_Handler>("/Dog").isEnemy_Near_to_Player;
  }
  [[nodiscard]] int entries() const { return w.component<SceneTrigger>("/Zone").entries(); }

  GameplayWorld w;
};

TEST_F(SceneEvents, ZoneEntryAndExitCallTheirBindings) {
  start(false);
  EXPECT_FALSE(dogWoken());
  stay();
  stay();
  stay();
  EXPECT_TRUE(dogWoken());
  EXPECT_EQ(entries(), 1) << "staying is one entry";
  leave();
  EXPECT_FALSE(dogWoken());
  stay();
  EXPECT_TRUE(dogWoken());
  EXPECT_EQ(entries(), 2);
}

TEST_F(SceneEvents, OnceZoneCallsOnlyOnTheFirstEntry) {
  start(true);
  stay();
  leave();
  // Were the flag still set here, the check after the second entry could not tell an old call from
  // a new one.
  ASSERT_FALSE(dogWoken()) << "the exit binding still runs";
  stay();
  EXPECT_FALSE(dogWoken()) << "a second entry of a once-zone calls nothing";
  EXPECT_EQ(entries(), 2);
}

TEST_F(SceneEvents, ExitOfAZoneNeverEnteredIsIgnored) {
  start(false);
  // Set by hand, so that an exit binding run without an entry would show by clearing it.
  w.component<Animal_Enemy_Handler>("/Dog").SetEnemyNear(true);
  leave();
  EXPECT_TRUE(dogWoken());
}

TEST_F(SceneEvents, DamageGrowsWithImpactSpeedUpToItsCap) {
  start(false);
  const auto& events = w.component<PlayerContactEvents>("/Car");
  struct Row {
    float speed;
    float damage;
  };
  // Nothing below 3 m/s, then 10 plus 8 for each further m/s: 5 m/s gives 10 + 2 * 8 = 26 and 9
  // m/s gives 58. The cap of 60 holds from 9.25 m/s on.
  for (const Row& r : {Row{0.0f, 0.0f}, Row{2.99f, 0.0f}, Row{3.0f, 10.0f}, Row{5.0f, 26.0f},
                       Row{9.0f, 58.0f}, Row{30.0f, 60.0f}, Row{-4.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(events.damageFor(r.speed), r.damage) << r.speed << " m/s";
  }
}

TEST_F(SceneEvents, HardImpactsDrainTheHealthBarGentleOnesDoNot) {
  start(false);
  const auto& bar = w.component<qv::ui::Image>("/Status/Health");
  hit(1.5f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
  // 5 m/s costs 26 points of 100 and leaves 0.74; the capped 60 of the next hit leaves 0.14.
  hit(5.0f);
  EXPECT_NEAR(bar.fillAmount(), 0.74f, 1e-5f);
  hit(30.0f);
  EXPECT_NEAR(bar.fillAmount(), 0.14f, 1e-5f);
}

TEST_F(SceneEvents, ShownNodeMakesItsCallsEachTimeItIsShown) {
  start(false);
  EXPECT_FALSE(dogWoken()) << "a hidden banner calls nothing";
  w.node("/Banner").setShown(true);
  EXPECT_TRUE(dogWoken());
  // Hiding the banner has no binding, so the flag is cleared by hand before the second showing.
  w.component<Animal_Enemy_Handler>("/Dog").SetEnemyNear(false);
  w.node("/Banner").setShown(false);
  w.node("/Banner").setShown(true);
  EXPECT_TRUE(dogWoken());
}

}  // namespace
}  // namespace quorvale
