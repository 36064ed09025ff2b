// The car's own sounds on the audio device.

#include <gtest/gtest.h>

#include "vehicle_fixture.h"

namespace qv::vehicle {
namespace {

using audio::EventKind;
using testing::carNode;
using testing::groundNode;

// Drives the vehicle and then reads what the recording device noted; count() goes over the events
// of the whole test so far, not just those of the last frames.
class Sounds : public testing::VehicleSceneTest {
 protected:
  VehicleController& car() { return component<VehicleController>("/Car"); }
  [[nodiscard]] int count(EventKind kind, const std::string& clip) const {
    int n = 0;
    for (const auto& e : audio.events()) n += (e.kind == kind && e.clip == clip) ? 1 : 0;
    return n;
  }
};

TEST_F(Sounds, TheEngineLoopsFromTheStartAndItsPitchRisesWithSpeed) {
  load(R"({"nodes": [)" + carNode() + "," + groundNode() + "]}");
  frames(2);
  const audio::SourceId engine = car().audio().engineSource();
  EXPECT_EQ(audio.currentClip(engine), "engine_loop");
  EXPECT_EQ(count(EventKind::play, "engine_loop"), 1);
  const float idle = audio.pitch(engine);
  car().setGas(1.0f);
  frames(150);
  EXPECT_GT(car().speedKmh(), 30.0f);
  EXPECT_GT(audio.pitch(engine), idle + 0.5f);
  // Hiding must silence the engine at once, before another frame runs.
  node("/Car").setShown(false);
  EXPECT_FALSE(audio.isPlaying(engine));
}

TEST_F(Sounds, AHitThumpsOnceAndAHandbrakeSlideSqueals) {
  load(R"({"nodes": [)" + carNode() + "," + groundNode() + R"(,
    {"name": "Hurdle", "tag": "hurdle", "position": [0, 0.5, 10],
     "components": [{"type": "Collider", "size": [3, 1, 1]}]}]})");
  car().setGas(1.0f);
  frames(250);
  EXPECT_EQ(count(EventKind::oneShot, "collision_thump"), 1);
  // Zero up to here, so the squeal counted at the end must come from the slide.
  EXPECT_EQ(count(EventKind::play, "tyre_squeal"), 0);

  // The hurdle covers x from -1.5 to 1.5, so 50 m to the side the road ahead is free; the gas is
  // still on from the first drive.
  node("/Car").setPosition({50.0f, 0.0f, 0.0f});
  frames(150);  // up to speed on open ground
  car().setSteer(1.0f);
  car().setHandbrake(1.0f);
  car().setGas(0.0f);
  int squealFrames = 0;
  for (int i = 0; i < 60; ++i) {
    frame();
    // Squealing may end as the slide dies down, so frames are counted instead of testing the last
    // one.
    squealFrames += car().audio().squealing() ? 1 : 0;
  }
  EXPECT_GT(squealFrames, 5);
  EXPECT_GE(count(EventKind::play, "tyre_squeal"), 1);
  car().setHandbrake(0.0f);
  car().setSteer(0.0f);
  car().setBrake(1.0f);
  frames(200);
  EXPECT_FALSE(audio.isPlaying(car().audio().squealSource()));
}

}  // namespace
}  // namespace qv::vehicle
