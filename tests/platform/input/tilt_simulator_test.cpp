/*
 * Drives the tilt simulator with built input states and checks the acceleration it reports. Keys
 * and stick are set on an InputStateBuilder, whose state is passed either to targetFor, for the
 * target alone, or to step, which also moves the reading by a time step. The reading carries over
 * from one step to the next, so the easing checks depend on the order of the calls.
 */
#include "platform/input/tilt_simulator.h"
#include "platform/input/input_state_builder.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace qv::input {
namespace {

TEST(TiltSimulator, TargetFromQEOrElseTheRightStick) {
  struct Case {
    bool q;
    bool e;
    float rightStickX;
    float expected;
  };
  // The stick is scaled by maxTilt, so -0.5 gives -0.5 * 0.8 = -0.4. In the last case E wins over
  // a stick pushed fully the other way.
  for (const Case& c : {Case{false, false, 0.0f, 0.0f}, Case{true, false, 0.0f, -0.8f},
                        Case{false, true, 0.0f, 0.8f}, Case{true, true, 0.0f, 0.0f},
                        Case{false, false, -0.5f, -0.4f}, Case{false, true, -1.0f, 0.8f}}) {
    InputStateBuilder builder;
    if (c.q) builder.keyDown(Key::Q);
    if (c.e) builder.keyDown(Key::E);
    builder.setGamepadAxis(GamepadAxis::RightX, c.rightStickX);
    const TiltSimulator tilt{TiltSettings{.maxTilt = 0.8f, .smoothingSeconds = 0.1f}};
    EXPECT_FLOAT_EQ(tilt.targetFor(builder.state()), c.expected)
        << c.q << c.e << " stick " << c.rightStickX;
  }
}

TEST(TiltSimulator, EasesTowardTheTargetAndSettlesFlat) {
  InputStateBuilder builder;
  TiltSimulator tilt{{.maxTilt = 1.0f, .smoothingSeconds = 0.1f}};
  builder.keyDown(Key::E);
  const float first = tilt.step(builder.state(), 0.1f).x;
  // One step as long as the smoothing time covers 1 - 1/e of the way, about 0.632.
  EXPECT_NEAR(first, 1.0f - std::exp(-1.0f), 1e-5f);
  float last = first;
  for (int frame = 0; frame < 30; ++frame) {
    const glm::vec3 reading = tilt.step(builder.state(), 1.0f / 60.0f);
    EXPECT_GE(reading.x, last);
    EXPECT_NEAR(glm::dot(reading, reading), 1.0f, 1e-5f);  // still one g of gravity
    last = reading.x;
  }
  // 0.1 s plus 30 frames is 0.6 s, or six smoothing times: 1 - exp(-6) is about 0.998.
  EXPECT_GT(last, 0.99f);
  builder.keyUp(Key::E);
  for (int frame = 0; frame < 120; ++frame) tilt.step(builder.state(), 1.0f / 60.0f);
  // The comparison is exact. Pure exponential decay over 2 s would still leave about 2e-9 in x, so
  // the simulator has to land on the target itself.
  EXPECT_EQ(tilt.reading(), glm::vec3(0, 0, -1));
}

TEST(TiltSimulator, BadTimeStepsLeaveTheReadingAlone) {
  InputStateBuilder builder;
  builder.keyDown(Key::Q);
  TiltSimulator tilt;
  for (const float dt : {0.0f, -1.0f, NAN, INFINITY}) {
    EXPECT_EQ(tilt.step(builder.state(), dt), kRestingAcceleration) << dt;
  }
  // With no smoothing time, a single step goes all the way. Full tilt puts the whole unit of
  // gravity on x and leaves none on z.
  TiltSimulator instant{TiltSettings{.maxTilt = 1.0f, .smoothingSeconds = 0.0f}};
  EXPECT_EQ(instant.step(builder.state(), 0.016f), glm::vec3(-1, 0, 0));
}

}  // namespace
}  // namespace qv::input
