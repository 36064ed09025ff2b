// Visible damage: a hard knock darkens the side of the car it landed on, a gentle one does
// nothing, and the repair kit mends the panels with the health bar.

#include <gtest/gtest.h>

#include <string>

#include "gameplay/body_damage.h"
#include "gameplay/ui_controller.h"
#include "gameplay_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/contact.h"
#include "platform/scene/node.h"

namespace quorvale {
namespace {

using testing::GameplayWorld;

struct Blow {
  glm::vec3 local;
  CarSide side;
};

TEST(SideStruck, TheNearerFaceOfTheCarTakesTheBlow) {
  const Blow blows[] = {
      {{0.0f, 0.5f, 2.1f}, CarSide::front},   {{0.0f, 0.5f, -2.1f}, CarSide::rear},
      {{0.9f, 0.5f, 0.4f}, CarSide::left},    {{-0.9f, 0.5f, -0.4f}, CarSide::right},
      {{0.8f, 0.5f, 2.1f}, CarSide::front},    // a front corner, nearer the bumper
      {{0.9f, 0.5f, 1.6f}, CarSide::left},     // the flank ahead of the front wheel
      {{-0.85f, 0.5f, -2.0f}, CarSide::rear},  // the rear corner on the right
  };
  for (const Blow& b : blows) {
    EXPECT_EQ(sideStruck(b.local, 0.9f, 2.1f), b.side)
        << "blow at " << b.local.x << ", " << b.local.z;
  }
}

// A car turned to face +x (its left is -z), a wheel that is not a panel, and the status HUD.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Car", "rotation": [0, 90, 0], "components": [{"type": "VehicleController"},
    {"type": "PlayerContactEvents"}, {"type": "BodyDamage"}],
   "children": [
    {"name": "Body", "components": [{"type": "MeshRenderer", "size": [1.8, 0.6, 4.2]}]},
    {"name": "Roof", "components": [{"type": "MeshRenderer", "size": [1.5, 0.1, 1.5]}]},
    {"name": "Wheel", "components": [{"type": "MeshRenderer", "shape": "cylinder"}]}]},
  {"name": "Status", "components": [{"type": "Canvas"},
    {"type": "UIController", "ref_HealthBar": "Health", "ref_availble_HealthTEXT": "Kits"}],
   "children": [{"name": "Health", "components": [{"type": "Image", "fillMethod": "horizontal"}]},
                {"name": "Kits", "components": [{"type": "Label", "text": "-"}]}]}
  ]})";

class BodyDamageOnACar : public ::testing::Test {
 protected:
  void SetUp() override {
    w.start(kScene, 1, 0, "Street");
    w.frame();
  }
  void hit(glm::vec3 worldPoint, float speed) {
    qv::scene::Contact c;
    c.other = &w.node("/Status");
    c.otherTag = "hurdle";
    c.point = worldPoint;
    c.impactSpeed = speed;
    w.game.world->sendCollisionEnter(w.node("/Car"), c);
  }
  [[nodiscard]] glm::vec4 damageOf(const std::string& path) const {
    return w.component<qv::render::MeshRenderer>(path).damage;
  }

  GameplayWorld w;
};

TEST_F(BodyDamageOnACar, AHardKnockDarkensTheSideItLandedOnOnly) {
  hit({2.1f, 0.5f, 0.0f}, 2.0f);  // the nose, gently
  EXPECT_EQ(damageOf("/Car/Body"), glm::vec4(0.0f)) << "a touch below the hard speed";
  hit({2.1f, 0.5f, 0.0f}, 6.0f);  // the nose, in the car's frame +z
  const glm::vec4 body = damageOf("/Car/Body");
  EXPECT_GT(body.x, 0.0f);
  EXPECT_EQ(glm::vec3(body.y, body.z, body.w), glm::vec3(0.0f));
  EXPECT_EQ(damageOf("/Car/Roof"), body) << "the roof is painted like the body";
  EXPECT_EQ(damageOf("/Car/Wheel"), glm::vec4(0.0f)) << "a wheel is no panel";
  hit({0.0f, 0.5f, -0.9f}, 6.0f);  // world -z is the car's left
  EXPECT_GT(damageOf("/Car/Body").z, 0.0f);
  for (int i = 0; i < 10; ++i) hit({2.1f, 0.5f, 0.0f}, 12.0f);
  EXPECT_EQ(damageOf("/Car/Body").x, 1.0f) << "battered is as dark as it gets";
}

TEST_F(BodyDamageOnACar, TheRepairKitMendsThePanels) {
  hit({-2.1f, 0.5f, 0.0f}, 8.0f);
  ASSERT_GT(damageOf("/Car/Body").y, 0.0f);
  w.component<UIController>("/Status").consume_Health();
  EXPECT_EQ(damageOf("/Car/Body"), glm::vec4(0.0f));
}

}  // namespace
}  // namespace quorvale
