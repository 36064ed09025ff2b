/*
 * Drives three kinds of on-screen helpers through small JSON scenes: buttons that step through
 * camera views, a guide arrow that bobs up and down, and an animal that walks towards a
 * destination. A test loads its scene with GameplayWorld::start, then steps frames by hand,
 * because the components act during frames and not while the scene loads. State changes come from
 * direct calls such as CameraChange, ChangeDCam and SetEnemyNear, and the checks read the
 * neighbouring component that should have reacted.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gameplay/change_camera.h"
#include "gameplay/guides.h"
#include "gameplay_world.h"
#include "platform/nav/nav_agent_component.h"
#include "platform/ui/image.h"
#include "platform/vehicle/chase_camera_component.h"

namespace quorvale {
namespace {

using testing::GameplayWorld;

// Nodes go in as a comma-separated list without a trailing comma, since the closing bracket is
// added straight after them.
std::string scene(const std::string& nodes) {
  return R"({"nodes": [)" + nodes + "]}";
}

// The gauge starts half-transparent red so that a change to white can be noticed. There is no
// chase camera here; a test that needs one puts its node in front.
constexpr const char* kCameraButton = R"(
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gauge", "components": [{"type": "Image", "color": "#ff000080"}]},
    {"name": "CameraButton", "components": [
      {"type": "ChangeCamera", "kmhImage": "../Gauge"}]}]})";

TEST(ChangeCamera, EachPressShowsTheNextViewAndTheThirdComesBackToTheFirst) {
  GameplayWorld w;
  w.start(scene(R"({"name": "Chase", "components": [
      {"type": "ChaseCamera", "settings": {"distance": 5, "height": 3}}]},)" +
                std::string(kCameraButton)),
          1);
  w.frame();
  auto& chase = w.component<qv::vehicle::ChaseCameraComponent>("/Chase");
  auto& button = w.component<ChangeCamera>("/Hud/CameraButton");
  using qv::vehicle::CameraView;
  EXPECT_EQ(chase.view(), CameraView::chase);
  // The camera already shows the chase view, so the list starts with the view after it. The fourth
  // press checks that the round goes on after wrapping.
  const CameraView expected[] = {CameraView::topDown, CameraView::lowRear, CameraView::chase,
                                 CameraView::topDown};
  for (const CameraView view : expected) {
    button.CameraChange();
    EXPECT_EQ(chase.view(), view);
  }
  // Four presses over three views: 1, 2, 0, 1.
  EXPECT_EQ(button.camIndex, 1);
  // The chase view comes back as the scene set it up.
  EXPECT_FLOAT_EQ(chase.distance(), 5.0f);
  EXPECT_FLOAT_EQ(chase.height(), 3.0f);
}

TEST(ChangeCamera, WithoutAChaseCameraThePressesOnlyCount) {
  GameplayWorld w;
  w.start(scene(kCameraButton), 1);
  w.frame();
  auto& button = w.component<ChangeCamera>("/Hud/CameraButton");
  EXPECT_EQ(button.chaseCamera(), nullptr);
  button.CameraChange();
  button.CameraChange();
  // Two presses stay below the wrap at three, so the index equals the number of presses.
  EXPECT_EQ(button.camIndex, 2);
}

TEST(ChangeCamera, KeepsTheSpeedGaugeWhite) {
  GameplayWorld w;
  w.start(scene(kCameraButton), 1);
  auto& gauge = w.component<qv::ui::Image>("/Hud/Gauge");
  w.frame();
  EXPECT_EQ(gauge.color, qv::Color::white());
  // Painting it black after the first frame shows that white is put back during later frames too,
  // not just once at the start.
  gauge.color = qv::Color::black();
  w.frame();
  EXPECT_EQ(gauge.color, qv::Color::white());
}

TEST(DummyCam, ShowsOneOfTheFirstThreeCameraNodesInTurn) {
  GameplayWorld w;
  w.start(scene(R"({"name": "Cams", "components": [
      {"type": "DummyCam", "Cams": ["C0", "C1", "C2", "C3"]}],
      "children": [{"name": "C0"}, {"name": "C1"}, {"name": "C2"}, {"name": "C3"}]})"),
          1);
  w.frame();
  auto& cams = w.component<DummyCam>("/Cams");
  // Collects the index of each visible node, so comparing with a one-element list also proves that
  // the other cameras are hidden.
  const auto shownCamera = [&] {
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
      if (w.shown("/Cams/C" + std::to_string(i))) shown.push_back(i);
    }
    return shown;
  };
  EXPECT_EQ(shownCamera(), std::vector<int>{0});
  // C3 is listed in Cams but is skipped: after 2 the turn goes back to 0.
  for (const int expected : {1, 2, 0, 1}) {
    cams.ChangeDCam();
    EXPECT_EQ(shownCamera(), std::vector<int>{expected});
  }
}

class GuideArrow : public ::testing::Test {
 protected:
  GuideArrow() {
    w.start(scene(R"({"name": "Arrow", "position": [2, 5, -3],
                      "components": [{"type": "ArrowControl"}]})"),
            1);
    w.frame();  // the first frame takes the resting place and starts the bob
  }
  [[nodiscard]] float height() const { return w.node("/Arrow").position().y; }
  [[nodiscard]] std::size_t workingLines() const {
    std::size_t n = 0;
    // The comparison adds 1 for a line that contains the word and 0 otherwise.
    for (const auto& line : w.log.lines()) n += line.find("working") != std::string::npos;
    return n;
  }
  GameplayWorld w;
};

TEST_F(GuideArrow, RestsThenHangsOneUnitHigherForAlmostHalfASecondEach) {
  // Checked in the middle of each half: a wait ends in the first frame at or after its time.
  const std::vector<std::pair<double, float>> timeline{
      {0.2, 5.0f}, {0.5, 6.0f}, {0.45, 5.0f}, {0.45, 6.0f}};
  // The waits add up, so the height is read at about 0.2, 0.7, 1.15 and 1.6 seconds: down, up,
  // down, up. That makes two moves up, hence two log lines.
  for (const auto& [seconds, expected] : timeline) {
    w.run(seconds);
    EXPECT_FLOAT_EQ(height(), expected);
  }
  EXPECT_EQ(workingLines(), 2u) << "one line for each move up";
  EXPECT_FLOAT_EQ(w.node("/Arrow").position().x, 2.0f);
  EXPECT_FLOAT_EQ(w.node("/Arrow").position().z, -3.0f);
}

TEST_F(GuideArrow, StandsStillWhileTheGameIsFrozen) {
  w.run(0.5);
  ASSERT_FLOAT_EQ(height(), 6.0f);
  // Frames still pass real time at scale zero, so three seconds would cover several moves if the
  // bob ran on real time. The line count catches moves that happen to end at the same height.
  w.game.world->time().setTimeScale(0.0f);
  w.run(3.0);
  EXPECT_FLOAT_EQ(height(), 6.0f);
  EXPECT_EQ(workingLines(), 1u);
}

TEST(AnimalEnemy, ChasesItsDestinationOnlyWhileTheFlagIsSet) {
  GameplayWorld w;
  w.start(scene(R"({"name": "Goal", "position": [10, 0, 4]},
    {"name": "Dog", "components": [{"type": "NavAgent"},
      {"type": "Animal_Enemy_Handler", "isEnemy_Near_to_Player": true,
       "Enemy_Destination": "/Goal"}]})"),
          1);
  w.frames(3);
  auto& agent = w.component<qv::nav::NavAgentComponent>("/Dog");
  auto& animal = w.component<Animal_Enemy_Handler>("/Dog");
  // The scene sets this flag to true, so a false here shows that the component resets it and that
  // a chase has to be started by SetEnemyNear.
  EXPECT_FALSE(animal.isEnemy_Near_to_Player) << "cleared before the first frame";
  EXPECT_FALSE(agent.agent().hasDestination());

  animal.SetEnemyNear(true);
  w.frame();
  ASSERT_TRUE(agent.agent().hasDestination());
  EXPECT_FLOAT_EQ(agent.agent().destination().x, 10.0f);
  w.node("/Goal").setPosition({-6.0f, 0.0f, 1.0f});
  w.frame();
  EXPECT_FLOAT_EQ(agent.agent().destination().x, -6.0f) << "followed every frame";

  // The agent goes away mid-chase: nothing is sent (and nothing breaks) until a new one comes.
  agent.destroy();
  // The component leaves the node during this frame, so the agent reference must not be used from
  // here on.
  w.frame();
  EXPECT_EQ(w.node("/Dog").getComponent<qv::nav::NavAgentComponent>(), nullptr);
  w.frames(2);
  // The flag is still set, so the new agent gets the goal's current place without another
  // SetEnemyNear call.
  auto& fresh = w.node("/Dog").addComponent<qv::nav::NavAgentComponent>();
  w.frame();
  ASSERT_TRUE(fresh.agent().hasDestination()) << "the new agent is not sent";
  EXPECT_FLOAT_EQ(fresh.agent().destination().x, -6.0f);
}

}  // namespace
}  // namespace quorvale
