// The autopilot's driver on an empty lot with the standard car: each row drives a short route
// and checks where and how the car ends up.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "levelgen/physics_layout.h"
#include "platform/vehicle/car_controller.h"
#include "route_follower.h"

namespace qv::levels {
namespace {

struct RouteCase {
  const char* name;
  float startHeading;
  std::vector<levelgen::Waypoint> route;
  float endHeading;  // degrees the car should face at the end
  float withinSeconds;
};

struct Drive {
  glm::vec2 end{0.0f};
  float heading = 0.0f;
  float seconds = -1.0f;      // when the driver said it was done; -1 never
  float drift = 0.0f;         // metres moved in the 3 s after that
  float worstReverseKmh = 0;  // fastest backward speed on a forward leg
};

Drive drive(const RouteCase& c) {
  physics::World world;
  levelgen::addGroundBody(world);
  vehicle::VehicleSpec handling;
  vehicle::CarController car(world, handling, physics::Pose::yawed({0, 0, 0}, c.startHeading));
  RouteFollower driver({0.0f, 0.0f}, c.route);
  Drive out;
  const float dt = physics::World::kTickSeconds;
  glm::vec2 doneAt{0.0f};
  for (int tick = 0; tick * dt < c.withinSeconds + 3.0f; ++tick) {
    const physics::Pose pose = car.pose();
    const glm::vec3 f = pose.transformVector({0, 0, 1});
    const glm::vec2 here{pose.position.x, pose.position.z};
    const DriverCommand cmd =
        driver.drive({here, glm::normalize(glm::vec2(f.x, f.z)), car.speedKmh()});
    if (driver.finished() && out.seconds < 0.0f) {
      out.seconds = static_cast<float>(tick) * dt;
      doneAt = here;
    }
    if (!driver.finished() && !c.route[std::min(driver.leg(), c.route.size() - 1)].reverse) {
      out.worstReverseKmh = std::max(out.worstReverseKmh, -car.speedKmh());
    }
    car.setInput({cmd.gas, cmd.brake, cmd.steer, 0.0f, 1.0f});
    world.step();
    out.end = here;
    out.heading = glm::degrees(std::atan2(f.x, f.z));
    if (out.seconds >= 0.0f) out.drift = glm::length(here - doneAt);
  }
  return out;
}

class Routes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routes, EndStoppedWhereTheRouteEnds) {
  const RouteCase& c = GetParam();
  const Drive d = drive(c);
  ASSERT_GE(d.seconds, 0.0f) << "the route was not finished";
  EXPECT_LE(d.seconds, c.withinSeconds);
  EXPECT_LT(glm::length(d.end - c.route.back().at), 0.5f)
      << "ended at " << d.end.x << ", " << d.end.y;
  EXPECT_LT(std::abs(std::remainder(d.heading - c.endHeading, 360.0f)), 10.0f);
  EXPECT_LT(d.drift, 0.1f) << "the car keeps still once it is done";
  EXPECT_LT(d.worstReverseKmh, 1.0f) << "no rolling back on a forward leg";
}

using W = levelgen::Waypoint;
INSTANTIATE_TEST_SUITE_P(
    Table, Routes,
    ::testing::Values(RouteCase{"Straight", 0.0f, {W{{0, 25}, 20}}, 0.0f, 8.0f},
                      // A right turn of radius 6 (heading 0 to -90), then straight on.
                      RouteCase{"RightTurn",
                                0.0f,
                                {W{{0, 8}, 15}, W{{-1.76f, 12.24f}, 10}, W{{-6, 14}, 10},
                                 W{{-16, 14}, 12}},
                                -90.0f,
                                10.0f},
                      // Forward past the spot, then straight back into it.
                      RouteCase{"BackUp", 0.0f, {W{{0, 15}, 12}, W{{0, 5}, 6, true}}, 0.0f, 14.0f},
                      // Forward, then back round a corner into a bay beside the path: the nose ends
                      // facing the way the path came from the side.
                      RouteCase{"BackRoundACorner",
                                90.0f,
                                {W{{14, 0}, 12}, W{{10, 0}, 5, true}, W{{6.46f, -1.46f}, 4, true},
                                 W{{5, -5}, 4, true}, W{{5, -9}, 4, true}},
                                0.0f,
                                22.0f},
                      RouteCase{"ReversingStart", 0.0f, {W{{0, -8}, 6, true}}, 0.0f, 8.0f}),
    [](const ::testing::TestParamInfo<RouteCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv::levels
