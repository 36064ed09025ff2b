// The parking aids on their own: the sensors' beep pattern, which way they listen and the gaps
// they measure in a physics world; the bay pointer's place on the clear view; and, on a car in
// a scene, the gear chip and the sensors' sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "gameplay/bay_pointer.h"
#include "gameplay/gear_chip.h"
#include "gameplay/parking_sensors.h"
#include "gameplay/sensor_probe.h"
#include "platform/physics/world.h"
#include "platform/ui/label.h"
#include "platform/vehicle_scene/vehicle_fixture.h"

namespace quorvale {
namespace {

TEST(SensorBeeps, FasterAsTheGapClosesSteadyUnderThirtyCentimetresSilentFromTwoMetres) {
  struct Row {
    float metres;
    std::optional<float> interval;  // 0: the steady tone
  };
  const std::vector<Row> rows = {
      {2.5f, std::nullopt}, {2.0f, std::nullopt}, {1.999f, 1.0f}, {1.15f, 0.6f},
      {0.3f, 0.2f},         {0.299f, 0.0f},       {0.0f, 0.0f},   {std::nanf(""), std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.metres);
    const std::optional<float> got = beepInterval(r.metres);
    ASSERT_EQ(got.has_value(), r.interval.has_value());
    if (got) {
      EXPECT_NEAR(*got, *r.interval, 1e-3f);
    }
  }
}

TEST(SensorTravel, TheWayTheCarMovesOrThePedalWillTakeIt) {
  struct Row {
    float kmh, gas, brake;
    Travel travel;
  };
  for (const Row& r : {Row{12.0f, 0, 0, Travel::forward}, Row{-3.0f, 0, 0, Travel::backward},
                       Row{-3.0f, 1, 0, Travel::backward}, Row{0.1f, 1, 0, Travel::forward},
                       Row{0.0f, 0, 1, Travel::backward}, Row{0.0f, 0, 0, Travel::none},
                       Row{0.0f, 1, 1, Travel::none}}) {
    EXPECT_EQ(travelDirection(r.kmh, r.gas, r.brake), r.travel)
        << r.kmh << " km/h, gas " << r.gas << ", brake " << r.brake;
  }
}

class SensorGap : public ::testing::Test {
 protected:
  // A car at the origin facing +Z (bumpers at z = +-2.1), its chassis a body of its own.
  SensorGap() {
    qv::physics::BodyDesc body;
    body.type = qv::physics::BodyType::kinematic;
    body.pose.position = {0.0f, 0.8f, 0.0f};
    body.colliders.push_back({});
    body.colliders[0].size = car.size;
    car.chassis.position = body.pose.position;
    car.body = world.addBody(body);
    qv::physics::BodyDesc ground;
    ground.pose.position = {0.0f, -0.5f, 0.0f};
    ground.colliders.push_back({});
    ground.colliders[0].size = {100.0f, 1.0f, 100.0f};
    world.addBody(ground);
  }
  void box(glm::vec3 centre, glm::vec3 size) {
    qv::physics::BodyDesc b;
    b.pose.position = centre;
    b.colliders.push_back({});
    b.colliders[0].size = size;
    world.addBody(b);
  }
  qv::physics::World world;
  CarBox car;
};

TEST_F(SensorGap, OnlyWhatIsInTheWayOfTravelWithinTwoMetresCounts) {
  box({0.0f, 0.5f, -3.1f - 0.25f}, {3.0f, 1.0f, 0.5f});  // a wall 1 m behind the rear bumper
  box({0.0f, 0.3f, 2.1f + 2.6f}, {0.4f, 0.6f, 0.4f});    // a cone 2.4 m ahead (out of range)
  box({3.0f, 0.5f, 0.0f}, {0.5f, 1.0f, 8.0f});           // a wall beside the car
  const auto back = obstacleGap(world, car, Travel::backward, 2.0f);
  ASSERT_TRUE(back.has_value());
  EXPECT_NEAR(*back, 1.0f, 0.02f);
  EXPECT_FALSE(obstacleGap(world, car, Travel::forward, 2.0f).has_value());
  EXPECT_FALSE(obstacleGap(world, car, Travel::none, 2.0f).has_value());
}

TEST_F(SensorGap, ALowConeAheadAtTheCarsCornerIsSeenAndTouchingReadsZero) {
  box({0.8f, 0.3f, 2.1f + 0.25f + 0.2f}, {0.4f, 0.6f, 0.4f});  // 0.25 m ahead, at the corner
  const auto ahead = obstacleGap(world, car, Travel::forward, 2.0f);
  ASSERT_TRUE(ahead.has_value());
  EXPECT_NEAR(*ahead, 0.25f, 0.02f);
  box({0.0f, 0.5f, -2.1f - 0.25f}, {3.0f, 1.0f, 0.5f});  // a wall at the rear bumper
  const auto behind = obstacleGap(world, car, Travel::backward, 2.0f);
  ASSERT_TRUE(behind.has_value());
  EXPECT_NEAR(*behind, 0.0f, 0.02f);
}

TEST(SensorTimer, BeepsAtOnceThenEveryIntervalAndHoldsTheToneUnderThirtyCentimetres) {
  BeepTimer timer;
  const float frame = 0.02f;
  std::vector<int> beepFrames;
  for (int i = 0; i < 100; ++i) {  // 2 s at 1.15 m: a beep every 0.6 s
    if (timer.step(1.15f, frame).beep) beepFrames.push_back(i);
  }
  EXPECT_EQ(beepFrames, (std::vector<int>{0, 30, 60, 90}));
  for (int i = 0; i < 50; ++i) {
    const BeepTimer::Sound s = timer.step(0.1f, frame);
    EXPECT_TRUE(s.tone);
    EXPECT_FALSE(s.beep);
  }
  const BeepTimer::Sound away = timer.step(std::nullopt, frame);
  EXPECT_FALSE(away.tone || away.beep);
  EXPECT_TRUE(timer.step(1.9f, frame).beep) << "back in range: a beep at once";
}

// A camera at the origin looking along +Z (the chase camera's frame, +Z forward) on a
// 1920x1080 canvas whose clear view is its middle.
class PointerPlace : public ::testing::Test {
 protected:
  static glm::mat4 viewProjection() {
    const glm::mat4 view =
        glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.1f, 400.0f) * view;
  }
  BayPointer::Place at(glm::vec3 target) const {
    return BayPointer::place(viewProjection(), target, canvas, clear, {130.0f, 130.0f});
  }
  glm::vec2 canvas{1920.0f, 1080.0f};
  qv::ui::Rect clear{510.0f, 300.0f, 970.0f, 620.0f};
};

TEST_F(PointerPlace, HiddenWhileTheArrowIsInTheClearViewAndOnItsEdgeOtherwise) {
  EXPECT_FALSE(at({0.0f, 0.0f, 20.0f}).shown) << "straight ahead";
  const auto right = at({40.0f, 0.0f, 10.0f});  // off the screen to the right (x is left)
  const auto left = at({-40.0f, 0.0f, 10.0f});
  ASSERT_TRUE(right.shown && left.shown);
  EXPECT_NEAR(left.at.x, clear.x + clear.width - 65.0f, 0.5f);
  EXPECT_NEAR(left.angle, 0.0f, 0.05f) << "points right";
  EXPECT_NEAR(right.at.x, clear.x + 65.0f, 0.5f);
  EXPECT_NEAR(std::abs(right.angle), std::numbers::pi_v<float>, 0.05f) << "points left";
  const auto high = at({0.0f, 8.0f, 20.0f});  // on screen, but up behind the top bar
  ASSERT_TRUE(high.shown);
  EXPECT_NEAR(high.at.y, clear.y + 65.0f, 0.5f);
  // Up, a little to the left: the clear view's centre lies right of the screen's.
  EXPECT_NEAR(high.angle, -std::numbers::pi_v<float> / 2.0f, 0.1f) << "points up";
}

TEST_F(PointerPlace, ABayBehindTheCameraIsPointedAtDownTheScreenOnItsSide) {
  for (const float side : {-1.0f, 0.0f, 1.0f}) {
    SCOPED_TRACE(side);
    const auto p = at({side * 5.0f, 3.0f, -20.0f});
    ASSERT_TRUE(p.shown);
    EXPECT_GT(p.angle, 0.0f) << "down the screen";
    EXPECT_LT(p.angle, std::numbers::pi_v<float>);
    EXPECT_TRUE(p.at.x >= clear.x && p.at.x <= clear.x + clear.width);
    EXPECT_TRUE(p.at.y >= clear.y && p.at.y <= clear.y + clear.height);
    // The camera's +X is its left: a bay behind on the left is pointed at on the left.
    if (side > 0.0f) {
      EXPECT_LT(p.at.x, clear.center().x);
    } else if (side < 0.0f) {
      EXPECT_GT(p.at.x, clear.center().x);
    }
  }
}

// A car on a ground with the gear chip and the sensors beside it.
class CarAids : public qv::vehicle::testing::VehicleSceneTest {
 protected:
  CarAids() {
    GearChip::registerType(registry);
    ParkingSensors::registerType(registry);
    audio.registerClip("parking_beep", 0.15);
    audio.registerClip("parking_tone", 0.5);
  }
  void loadLot(const std::string& extra = "") {
    using qv::vehicle::testing::carNode;
    using qv::vehicle::testing::groundNode;
    load(R"({"nodes": [)" + carNode() + "," + groundNode() + extra + R"(,
      {"name": "Gear", "components": [{"type": "Label", "text": "D"},
        {"type": "GearChip", "caption": "."}]},
      {"name": "Aids", "components": [
        {"type": "AudioSource", "clip": "parking_tone", "loop": true},
        {"type": "ParkingSensors", "bar": "Bar", "fill": "Bar", "distanceText": "Bar/Text"}],
       "children": [{"name": "Bar", "components": [{"type": "Image"}], "children": [
         {"name": "Text", "components": [{"type": "Label"}]}]}]}]})");
  }
  std::string gear() { return component<qv::ui::Label>("/Gear").text(); }
  qv::vehicle::VehicleController& car() {
    return component<qv::vehicle::VehicleController>("/Car");
  }
  int played(const std::string& clip, qv::audio::EventKind kind) {
    int n = 0;
    for (const auto& e : audio.events()) n += (e.clip == clip && e.kind == kind) ? 1 : 0;
    return n;
  }
};

TEST_F(CarAids, TheGearChipShowsRWhileReversingAndDOnceTheGasDrivesForward) {
  loadLot();
  frames(5);
  EXPECT_EQ(gear(), "D");
  car().setBrake(1.0f);  // standing: the brake pedal drives it backward
  frames(50);
  EXPECT_LT(car().speedKmh(), -1.0f);
  EXPECT_EQ(gear(), "R");
  car().setBrake(0.0f);
  car().setGas(1.0f);  // first it brakes the backward roll, then it drives forward
  frames(150);
  EXPECT_GT(car().speedKmh(), 1.0f);
  EXPECT_EQ(gear(), "D");
}

TEST_F(CarAids, ReversingTowardsAWallBeepsFasterThenHoldsTheToneAndAWallAheadStaysQuiet) {
  loadLot(R"(, {"name": "Wall", "position": [0, 1, -7], "scale": [6, 2, 0.5],
                "components": [{"type": "Collider"}]},
              {"name": "Ahead", "position": [0, 1, 3.2], "scale": [6, 2, 0.5],
                "components": [{"type": "Collider"}]})");
  frames(5);
  EXPECT_FALSE(node("/Aids/Bar").shown()) << "standing with no pedal: quiet";
  EXPECT_EQ(played("parking_beep", qv::audio::EventKind::oneShot), 0)
      << "the wall 0.85 m ahead is not in the way of a standing car";
  std::vector<float> beepGaps;
  bool toneHeard = false;
  for (int i = 0; i < 400 && !toneHeard; ++i) {
    car().setBrake(car().speedKmh() > -4.0f ? 0.6f : 0.0f);  // creep backward
    const std::size_t before = audio.events().size();
    frame();
    for (std::size_t e = before; e < audio.events().size(); ++e) {
      const auto& ev = audio.events()[e];
      // The rear bumper is 2.1 m behind the car's centre, the wall's face at z = -6.75.
      if (ev.clip == "parking_beep") beepGaps.push_back(node("/Car").position().z - 2.1f + 6.75f);
      if (ev.clip == "parking_tone" && ev.kind == qv::audio::EventKind::play) toneHeard = true;
    }
  }
  EXPECT_TRUE(toneHeard) << "within 0.3 m of the wall";
  ASSERT_GE(beepGaps.size(), 3u);
  EXPECT_NEAR(beepGaps.front(), 2.0f, 0.15f) << "the first beep as the wall comes within 2 m";
  EXPECT_TRUE(node("/Aids/Bar").shown());
  EXPECT_EQ(component<qv::ui::Label>("/Aids/Bar/Text").text().rfind("REAR ", 0), 0u);
}

}  // namespace
}  // namespace quorvale
