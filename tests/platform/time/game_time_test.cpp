/*
 * Checks how GameTime turns real frame times into scaled time and whole fixed ticks. beginFrame
 * clamps the real time, applies the scale and returns how many ticks are due.
 */
#include "platform/time/game_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::time {
namespace {

TEST(GameTime, FrameTimeIsClampedAndScaled) {
  struct Row {
    float real;
    float scale;
    float expectedDelta;
  };
  const Row rows[] = {
      {1.0f / 60.0f, 1.0f, 1.0f / 60.0f},
      {0.5f, 1.0f, 0.1f},  // a long stall is clamped
      {0.05f, 0.5f, 0.025f},
      {0.05f, 0.0f, 0.0f},  // paused
      {-1.0f, 1.0f, 0.0f},
      {NAN, 1.0f, 0.0f},  // nonsense from a clock
  };
  for (const Row& r : rows) {
    // A new clock for each row, so no time carries over.
    GameTime t;
    t.setTimeScale(r.scale);
    t.beginFrame(r.real);
    EXPECT_FLOAT_EQ(t.deltaTime(), r.expectedDelta) << r.real << " x " << r.scale;
  }
}

TEST(GameTime, FixedTicksFollowScaledTime) {
  GameTime t;
  int ticks = 0;
  for (int i = 0; i < 60; ++i) ticks += t.beginFrame(1.0f / 60.0f);
  EXPECT_EQ(ticks, 50) << "one second of frames is fifty 0.02 s ticks";

  t.setTimeScale(0.0f);
  ticks = 0;
  for (int i = 0; i < 60; ++i) ticks += t.beginFrame(1.0f / 60.0f);
  EXPECT_EQ(ticks, 0);

  t.setTimeScale(1.0f);
  // Exactly five also shows that the paused second left nothing stored up.
  EXPECT_EQ(t.beginFrame(0.1f), 5) << "a clamped 0.1 s frame is exactly five ticks";
}

TEST(GameTime, InsideATickFrameTimeIsTheFixedStep) {
  GameTime t;
  t.beginFrame(1.0f / 30.0f);
  t.enterFixedTick();
  EXPECT_FLOAT_EQ(t.deltaTime(), GameTime::kFixedStep);
  // Leaving the tick brings back the frame's own delta, so enter and leave belong in pairs.
  t.leaveFixedTick();
  EXPECT_FLOAT_EQ(t.deltaTime(), 1.0f / 30.0f);
  EXPECT_EQ(t.fixedTickCount(), 1u);
}

TEST(GameTime, AHoldStopsScaledTimeAndTicksAndKeepsTheTimeScale) {
  GameTime t;
  t.setTimeScale(0.5f);
  t.setHeld(true);
  EXPECT_EQ(t.beginFrame(0.1f), 0);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f) << "real time still passes";
  EXPECT_DOUBLE_EQ(t.gameTime(), 0.0);
  EXPECT_FLOAT_EQ(t.timeScale(), 0.5f);
  t.setHeld(false);
  // The kept scale applies again: 0.08 x 0.5 = 0.04 s, two ticks of 0.02. The held 0.1 s is not
  // made up for.
  EXPECT_EQ(t.beginFrame(0.08f), 2);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.04f);
}

}  // namespace
}  // namespace qv::time
