/*
 * Walks agents over small navigation meshes frame by frame and checks where they end up, how they
 * turn and speed up, and how often they plan. A test sets a destination, then calls update with a
 * time step and a mesh. Planning happens inside update, so a new destination has no effect on
 * planCount until the next frame. The agent keeps its path, speed and destination between frames,
 * while the mesh is handed in each time and can change from one call to the next.
 */
#include "platform/nav/nav_agent.h"

#include "platform/log/log.h"
#include "platform/nav/nav_fixtures.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <limits>

namespace qv::nav {
namespace {

using testing::addPen;
using testing::deckWithRamp;
using testing::flatDistance;
using testing::inFootprint;
using testing::openLot;
using testing::wall;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPi = glm::pi<float>();

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
// build the test goes on with an empty mesh, and the error text is in the output.
NavMesh built(const NavInput& input) {
  NavMesh mesh;
  EXPECT_TRUE(mesh.build(input)) << mesh.error();
  return mesh;
}

// The remainder brings the difference into -pi to pi, so yaws of pi and -pi count as the same
// direction instead of a full turn apart.
float angleBetween(float a, float b) {
  return std::abs(std::remainder(a - b, 2.0f * kPi));
}

// Runs frames until the agent arrives or the time runs out; returns the frames run.
template <typename EachFrame>
int walk(NavAgent& agent, const NavMesh& mesh, float seconds, EachFrame&& eachFrame) {
  const int frames = static_cast<int>(seconds / kFrame);
  for (int i = 0; i < frames; ++i) {
    agent.update(kFrame, mesh);
    // Called after the update and before the arrival check, so the callback also sees the frame on
    // which the agent arrives.
    eachFrame(agent);
    if (agent.arrived()) return i + 1;
  }
  // Running out of time and arriving on the last frame give the same number, so callers check
  // arrived() themselves.
  return frames;
}

int walk(NavAgent& agent, const NavMesh& mesh, float seconds) {
  return walk(agent, mesh, seconds, [](const NavAgent&) {});
}

// GoogleTest creates a new fixture object for each test, so every TEST_F builds its own mesh of
// the 20 m square lot, which spans -10 to 10 in x and z.
class OpenLotAgent : public ::testing::Test {
 protected:
  NavMesh mesh = built(openLot());
};

TEST(NavAgentWalk, GoesRoundAWallWithoutEnteringIt) {
  const NavBuildSettings settings;
  for (const float yaw : {0.0f, 35.0f}) {
    SCOPED_TRACE(yaw);
    NavInput input = openLot();
    // The wall is 8 m long and centred on the origin, so the straight line from x = -6 to x = 6
    // runs into it at either yaw.
    const NavBox blocker = wall(0.0f, 0.0f, 0.2f, 4.0f, yaw);
    input.boxes.push_back(blocker);
    const NavMesh mesh = built(input);
    NavAgent agent({-6, 0, 0});
    const glm::vec3 goal{6, 0, 0};
    agent.setDestination(goal);
    int intrusions = 0;
    walk(agent, mesh, 20.0f, [&](const NavAgent& a) {
      // The agent's centre should stay a full radius away from the wall. Testing 0.9 of it leaves
      // a tenth as tolerance for the mesh edge.
      if (inFootprint(a.position(), blocker, 0.9f * settings.agentRadius)) ++intrusions;
      // Repeats the same goal every frame, as game code might; the plan count below shows that
      // this costs no new plan.
      agent.setDestination(goal);
    });
    EXPECT_EQ(intrusions, 0);
    EXPECT_TRUE(agent.arrived());
    EXPECT_LE(flatDistance(agent.position(), goal), agent.params().stoppingDistance + 0.01f);
    EXPECT_NEAR(agent.position().y, 0.0f, 0.15f);
    // Start, at least one bend round the wall, and end.
    EXPECT_GE(agent.path().size(), 3u);
    EXPECT_EQ(agent.planCount(), 1u);
  }
}

TEST_F(OpenLotAgent, MovesAtItsSpeedAndFacesWhereItGoes) {
  struct Case {
    glm::vec3 goal;
    float yaw;
  };
  // Yaw 0 looks along +z and grows towards +x, so +x is pi / 2 and -z is pi. The last case may
  // come out as -pi, which angleBetween treats as equal.
  const Case cases[] = {
      {{8, 0, 0}, kPi / 2}, {{0, 0, 8}, 0.0f}, {{-8, 0, 0}, -kPi / 2}, {{0, 0, -8}, kPi}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    NavAgent agent({0, 0, 0});
    agent.setDestination(c.goal);
    // Sixty frames make one second, so the distance covered equals the speed. This holds only
    // while the default parameters give full speed from the start.
    for (int i = 0; i < 60; ++i) agent.update(kFrame, mesh);
    EXPECT_NEAR(flatDistance(agent.position(), {0, 0, 0}), agent.params().speed, 0.01f);
    EXPECT_LT(angleBetween(agent.yaw(), c.yaw), 1e-3f);
    EXPECT_FALSE(agent.arrived());
    walk(agent, mesh, 5.0f);
    EXPECT_TRUE(agent.arrived());
    // The agent halts stoppingDistance short of the goal, so that is the expected gap, not zero.
    EXPECT_NEAR(flatDistance(agent.position(), c.goal), agent.params().stoppingDistance, 0.01f);
  }
}

TEST_F(OpenLotAgent, TurnsNoFasterThanItsTurnSpeed) {
  NavAgentParams params;
  params.turnSpeed = kPi / 2;  // a quarter turn per second
  NavAgent agent({0, 0, 0}, params);
  agent.setDestination({8, 0, 0});
  // Half a second at pi / 2 per second turns it by pi / 4.
  for (int i = 0; i < 30; ++i) agent.update(kFrame, mesh);
  EXPECT_NEAR(agent.yaw(), kPi / 4, 1e-3f);
  // After 1.5 s in all the turn rate would allow 3 * pi / 4, so this also shows that the turn ends
  // at the goal's direction without overshooting.
  for (int i = 0; i < 60; ++i) agent.update(kFrame, mesh);
  EXPECT_NEAR(agent.yaw(), kPi / 2, 1e-3f);
}

TEST_F(OpenLotAgent, AcceleratesAndBrakesToAStop) {
  NavAgentParams params;
  params.speed = 4.0f;
  params.acceleration = 2.0f;
  params.stoppingDistance = 0.5f;
  NavAgent agent({-8, 0, 0}, params);
  const glm::vec3 goal{6, 0, 0};
  agent.setDestination(goal);
  // At 2 m/s per second, one second gives 2 m/s and 0.5 * 2 * 1 = 1 m.
  for (int i = 0; i < 60; ++i) agent.update(kFrame, mesh);
  // Half of a t squared after one second, give or take the frame steps.
  EXPECT_NEAR(agent.position().x + 8.0f, 1.0f, 0.05f);
  EXPECT_NEAR(agent.currentSpeed(), 2.0f, 1e-3f);
  float fastest = 0.0f;
  float lastBeforeStop = 0.0f;
  // Reaching 4 m/s takes 16 / (2 * 2) = 4 m, and braking at the same rate takes another 4 m. The
  // route is 14 - 0.5 = 13.5 m, so there is room to reach full speed.
  walk(agent, mesh, 10.0f, [&](const NavAgent& a) {
    fastest = std::max(fastest, a.currentSpeed());
    // Zero is skipped because the frame that stops may already report it, and the check for gentle
    // braking would then prove nothing.
    if (a.currentSpeed() > 0.0f) lastBeforeStop = a.currentSpeed();
  });
  EXPECT_TRUE(agent.arrived());
  EXPECT_NEAR(fastest, params.speed, 1e-3f);
  EXPECT_LT(lastBeforeStop, 0.2f);  // it braked rather than halting from full speed
  EXPECT_NEAR(flatDistance(agent.position(), goal), params.stoppingDistance, 0.01f);
}

TEST_F(OpenLotAgent, NoTimeStepMeansNoMovement) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const float dt : {0.0f, -kFrame, nan, inf}) {
    SCOPED_TRACE(dt);
    NavAgent agent({-5, 0, 0});
    agent.setDestination({5, 0, 5});
    agent.update(kFrame, mesh);  // under way, so there is motion to freeze
    const glm::vec3 where = agent.position();
    const float facing = agent.yaw();
    for (int i = 0; i < 30; ++i) {
      agent.setDestination({5, 0, 5});
      agent.update(dt, mesh);
    }
    // Compared exactly: a bad time step must not shift the position even by rounding.
    EXPECT_EQ(agent.position(), where);
    EXPECT_EQ(agent.yaw(), facing);
    // A normal step must still move the agent, so a NaN or infinite step can't have been stored in
    // its state.
    agent.update(kFrame, mesh);
    EXPECT_GT(flatDistance(agent.position(), where), 0.01f);
  }
}

TEST_F(OpenLotAgent, SameDestinationEveryFramePlansOnce) {
  NavAgent agent({-8, 0, 0});
  for (int i = 0; i < 600; ++i) {
    agent.setDestination({8, 0, 2});
    agent.update(kFrame, mesh);
  }
  EXPECT_TRUE(agent.arrived());
  EXPECT_EQ(agent.planCount(), 1u);
}

TEST_F(OpenLotAgent, SlowlyMovingDestinationReplansOnlyPastTheThreshold) {
  NavAgent agent({-8, 0, 0});  // replanDistance 0.5
  glm::vec3 goal{8, 0, 0};
  // The first plan is made for z = 0.004. Some 126 frames later the goal is more than 0.5 m from
  // there, which triggers the second plan, and the remaining drift of about 0.1 m stays under the
  // threshold.
  for (int i = 0; i < 150; ++i) {  // 0.6 m in all, while the agent is still under way
    goal.z += 0.004f;
    agent.setDestination(goal);
    agent.update(kFrame, mesh);
  }
  EXPECT_FALSE(agent.arrived());
  EXPECT_EQ(agent.planCount(), 2u);
  walk(agent, mesh, 10.0f, [&](NavAgent& a) { a.setDestination(goal); });
  EXPECT_TRUE(agent.arrived());
  // The last 0.1 m of drift was caught up with one more plan at the end of the old path.
  EXPECT_EQ(agent.planCount(), 3u);
  EXPECT_LE(flatDistance(agent.position(), goal), agent.params().stoppingDistance + 0.01f);
}

TEST_F(OpenLotAgent, PlansAtMostOncePerUpdate) {
  NavAgent agent({0, 0, 0});
  for (int frame = 1; frame <= 5; ++frame) {
    for (int call = 0; call < 4; ++call) {
      // The four goals lie at x = -3, -1, 1 and 3, and only the last one is still set when update
      // runs. From frame to frame that goal moves 1 m in z, beyond the re-plan distance, so each
      // update plans exactly once.
      agent.setDestination({static_cast<float>(call * 2 - 3), 0, static_cast<float>(frame)});
    }
    agent.update(kFrame, mesh);
    EXPECT_EQ(agent.planCount(), static_cast<std::size_t>(frame));
  }
}

TEST_F(OpenLotAgent, ArrivedAgentIgnoresJitterButFollowsDrift) {
  NavAgent agent({-4, 0, 0});
  agent.setDestination({4, 0, 0});
  walk(agent, mesh, 5.0f);
  ASSERT_TRUE(agent.arrived());
  for (int i = 0; i < 60; ++i) {
    // The goal swings 2 cm to either side, which must neither wake the agent nor cost a plan.
    agent.setDestination({4, 0, (i % 2 == 0) ? 0.02f : -0.02f});
    agent.update(kFrame, mesh);
  }
  EXPECT_TRUE(agent.arrived());
  EXPECT_EQ(agent.planCount(), 1u);
  agent.setDestination({4, 0, 0.3f});  // past the tolerance, short of the re-plan distance
  agent.update(kFrame, mesh);
  EXPECT_EQ(agent.planCount(), 2u);
  walk(agent, mesh, 2.0f);
  EXPECT_TRUE(agent.arrived());
  EXPECT_LE(flatDistance(agent.position(), {4, 0, 0.3f}), agent.params().stoppingDistance + 0.01f);
}

TEST(NavAgentWalk, UnreachableDestinationStopsAtTheClosestPoint) {
  NavInput input = openLot(30.0f);
  addPen(input, 6.0f, 0.0f, 3.0f);
  const NavMesh mesh = built(input);
  NavAgent agent({-8, 0, 0});
  const glm::vec3 goal{6, 0, 0};
  // The pen as one solid box: the inner half size of 3 plus two half thicknesses of 0.2 gives 3.4.
  const NavBox outerPen{{6, 1, 0}, {3.4f, 1.0f, 3.4f}, {1, 0, 0, 0}};
  bool entered = false;
  walk(agent, mesh, 10.0f, [&](NavAgent& a) {
    a.setDestination(goal);
    // Latches, so a single frame inside the pen is enough to fail the test.
    entered = entered || inFootprint(a.position(), outerPen, 0.0f);
  });
  EXPECT_FALSE(entered);
  // Halting at the closest point doesn't count as arrival; the agent reports the destination as
  // unreachable instead.
  EXPECT_FALSE(agent.arrived());
  EXPECT_TRUE(agent.destinationUnreachable());
  EXPECT_EQ(agent.currentSpeed(), 0.0f);
  EXPECT_LT(flatDistance(agent.position(), goal), 4.5f);
  // The goal is set again every frame, yet the failed search isn't repeated.
  EXPECT_EQ(agent.planCount(), 1u);
}

TEST(NavAgentWalk, FollowsTheGroundUpARamp) {
  const NavMesh mesh = built(deckWithRamp());
  NavAgent agent({-4, 0, 0});
  agent.setDestination({13, 2, 0});
  bool passedMiddle = false;
  walk(agent, mesh, 10.0f, [&](const NavAgent& a) {
    // Looks only at the first frame at or past x = 5, halfway along a ramp that rises 2 m over 10
    // m, so the height there should be about 1.
    if (!passedMiddle && a.position().x >= 5.0f) {
      passedMiddle = true;
      EXPECT_NEAR(a.position().y, 1.0f, 0.15f);
    }
  });
  EXPECT_TRUE(passedMiddle);
  EXPECT_TRUE(agent.arrived());
  EXPECT_NEAR(agent.position().y, 2.0f, 0.15f);
}

TEST_F(OpenLotAgent, WaitsForAMeshStillBeingBuiltThenPlansForItsDestination) {
  // A mesh on which build was never called. The agent must hold its destination and wait, without
  // counting a plan or calling the goal unreachable.
  const NavMesh notBuiltYet;
  NavAgent agent({-5, 0, 0});
  agent.setDestination({5, 0, 0});
  for (int i = 0; i < 30; ++i) agent.update(kFrame, notBuiltYet);
  EXPECT_EQ(agent.position(), glm::vec3(-5, 0, 0));
  EXPECT_EQ(agent.planCount(), 0u);
  EXPECT_FALSE(agent.arrived());
  EXPECT_FALSE(agent.destinationUnreachable());
  // No new setDestination here: the one given before the mesh was ready must still apply.
  walk(agent, mesh, 5.0f);
  EXPECT_TRUE(agent.arrived());
  EXPECT_EQ(agent.planCount(), 1u);
}

TEST_F(OpenLotAgent, StopForgetsTheDestination) {
  NavAgent agent({-5, 0, 0});
  agent.setDestination({5, 0, 0});
  agent.update(kFrame, mesh);
  agent.stop();
  const glm::vec3 where = agent.position();
  for (int i = 0; i < 30; ++i) agent.update(kFrame, mesh);
  // After stop there is no destination left to reach, so arrived() is false as well.
  EXPECT_FALSE(agent.hasDestination());
  EXPECT_FALSE(agent.arrived());
  EXPECT_EQ(agent.position(), where);
  EXPECT_EQ(agent.currentSpeed(), 0.0f);
}

TEST_F(OpenLotAgent, TeleportReplansFromTheNewPlace) {
  NavAgent agent({-5, 0, 0});
  agent.setDestination({5, 0, 0});
  agent.update(kFrame, mesh);
  ASSERT_TRUE(agent.setPosition({0, 0, -6}));
  agent.update(kFrame, mesh);
  // The destination is unchanged, but the old path began somewhere else, so the jump alone must
  // cause a second plan.
  EXPECT_EQ(agent.planCount(), 2u);
  walk(agent, mesh, 5.0f);
  EXPECT_TRUE(agent.arrived());
}

TEST(NavAgentParams, RejectsValuesOutOfRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    void (*edit)(NavAgentParams&, float);
    const char* name;
  };
  // Lambdas without captures convert to plain function pointers. Each one sets a single field, and
  // the name beside it must show up in the logged message.
  const Case cases[] = {
      {[](NavAgentParams& p, float v) { p.speed = v; }, "speed"},
      {[](NavAgentParams& p, float v) { p.acceleration = v; }, "acceleration"},
      {[](NavAgentParams& p, float v) { p.stoppingDistance = v; }, "stoppingDistance"},
      {[](NavAgentParams& p, float v) { p.turnSpeed = v; }, "turnSpeed"},
      {[](NavAgentParams& p, float v) { p.replanDistance = v; }, "replanDistance"},
      {[](NavAgentParams& p, float v) { p.arriveTolerance = v; }, "arriveTolerance"},
  };
  for (const Case& c : cases) {
    // NaN needs its own case because every ordered comparison with it is false, so a plain "less
    // than zero" test would let it through.
    for (const float bad : {-1.0f, nan}) {
      SCOPED_TRACE(c.name);
      NavAgentParams params;
      c.edit(params, bad);
      // Created anew for each case, so a message from an earlier case can't satisfy the check.
      log::CaptureSink sink;
      NavAgent agent;
      EXPECT_FALSE(agent.setParams(params));
      EXPECT_TRUE(sink.contains(c.name));
      EXPECT_EQ(agent.params().speed, NavAgentParams{}.speed);
    }
  }
  NavAgent agent;
  const float nanVec = std::numeric_limits<float>::quiet_NaN();
  // One NaN component is enough for a refusal, and the agent must keep the state it had.
  EXPECT_FALSE(agent.setDestination({nanVec, 0, 0}));
  EXPECT_FALSE(agent.hasDestination());
  EXPECT_FALSE(agent.setPosition({0, nanVec, 0}));
  EXPECT_EQ(agent.position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace qv::nav
