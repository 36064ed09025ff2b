// The traffic car in a small world with the real physics: it keeps to its path, turns without
// snapping, waits behind what is in its way and goes on once it has gone, backs down an open
// path looking behind it, and stands still while the game is frozen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/traffic_car.h"
#include "gameplay_world.h"
#include "platform/physics/physics_system.h"

namespace quorvale {
namespace {

using testing::GameplayWorld;

// The scene world with a physics system, as the game has it.
struct TrafficWorld {
  GameplayWorld w;
  qv::physics::PhysicsSystem physics{*w.game.world};

  void start(const std::string& nodes) {
    w.start(R"({"nodes": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "Collider", "shape": "box", "size": [300, 1, 300]}]},
      )" + nodes +
                "]}",
            1);
  }
  TrafficCar& car() const {
    auto* c = w.game.world->findComponent<TrafficCar>();
    if (c == nullptr) throw std::runtime_error("no traffic car in the scene");
    return *c;
  }
  glm::vec3 at() const { return car().node().position(); }
  float yaw() const {
    const glm::vec3 f = car().node().forward();
    return std::atan2(f.x, f.z);
  }
};

// A traffic car at `at` facing +Z, with `settings` added to its TrafficCar.
std::string trafficNode(const std::string& at, const std::string& settings) {
  return R"({"name": "Traffic", "tag": "hurdle", "position": )" + at + R"(, "components": [
      {"type": "Collider", "shape": "box", "size": [1.8, 1.45, 4.2], "center": [0, 0.725, 0]},
      {"type": "Rigidbody", "bodyType": "kinematic"},
      {"type": "TrafficCar", )" +
         settings + "}]}";
}

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = b - a;
  const float t = std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f);
  return glm::distance(p, a + d * t);
}

float distanceToLoop(glm::vec2 p, const std::vector<glm::vec2>& corners) {
  float best = 1e9f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    best = std::min(best, distanceToSegment(p, corners[i], corners[(i + 1) % corners.size()]));
  }
  return best;
}

struct PathCase {
  const char* name;
  std::string nodes;                // the car and whatever its path names
  std::vector<glm::vec2> expected;  // the loop in the world, as x and z, starting where it does
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class FollowsItsPath : public ::testing::TestWithParam<PathCase> {};

// Round a 30 m square twice: it passes every corner in turn, never strays far from the
// square's sides and never turns faster than a car can.
TEST_P(FollowsItsPath, RoundALoopTurningSmoothly) {
  const PathCase& c = GetParam();
  TrafficWorld t;
  t.start(c.nodes);
  t.w.frame();
  float worstStray = 0.0f;
  float worstTurnDeg = 0.0f;
  std::size_t next = 1;  // the corner it heads for
  int cornersPassed = 0;
  float lastYaw = t.yaw();
  for (int frame = 0; frame < 2 * 1500 && cornersPassed < 8; ++frame) {
    t.w.frame();
    const glm::vec2 here{t.at().x, t.at().z};
    worstStray = std::max(worstStray, distanceToLoop(here, c.expected));
    worstTurnDeg =
        std::max(worstTurnDeg, std::abs(glm::degrees(std::remainder(
                                   t.yaw() - lastYaw, 2.0f * std::numbers::pi_v<float>))));
    lastYaw = t.yaw();
    if (glm::distance(here, c.expected[next]) < 2.0f) {
      next = (next + 1) % c.expected.size();
      ++cornersPassed;
    }
  }
  EXPECT_EQ(cornersPassed, 8) << "stuck before corner " << next;
  EXPECT_LT(worstStray, 1.5f);
  EXPECT_LT(worstTurnDeg, 2.0f) << "degrees in one 0.02 s frame";
  EXPECT_GT(t.car().speed(), 4.0f);
  EXPECT_FALSE(t.car().held());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FollowsItsPath,
    ::testing::Values(
        PathCase{"Points",
                 trafficNode("[0, 0, 0]", R"("points": [[0, 0, 0], [0, 0, 30], [30, 0, 30],
                                                [30, 0, 0]])"),
                 {{0, 0}, {0, 30}, {30, 30}, {30, 0}}},
        // The points are in the frame of the car's parent, moved and turned a quarter.
        PathCase{"PointsOfATurnedParent",
                 R"({"name": "Block", "position": [100, 0, 50], "rotation": [0, 90, 0],
                     "children": [)" +
                     trafficNode("[0, 0, 0]", R"("points": [[0, 0, 0], [0, 0, 30],
                                                    [30, 0, 30], [30, 0, 0]])") +
                     "]}",
                 {{100, 50}, {130, 50}, {130, 20}, {100, 20}}},
        PathCase{"WaypointNodes",
                 R"({"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 30]},
                    {"name": "C", "position": [30, 0, 30]}, {"name": "D", "position": [30, 0, 0]},
                    )" +
                     trafficNode("[0, 0, 0]", R"("waypoints": ["/A", "/B", "/C", "/D"])"),
                 {{0, 0}, {0, 30}, {30, 30}, {30, 0}}}),
    [](const ::testing::TestParamInfo<PathCase>& p) { return std::string(p.param.name); });

// What may stand near a car driving north up a straight road from z = 0, and where the car
// ends up: waiting between `fromZ` and `toZ`, or driving on past `fromZ`.
struct WayCase {
  const char* name;
  std::string thing;  // a node named "Thing"
  bool waits;
  float fromZ;
  float toZ;
};

std::string thing(const std::string& at, const std::string& rigidbody, float yaw = 0.0f) {
  return R"({"name": "Thing", "tag": "Player", "position": )" + at + R"(, "rotation": [0, )" +
         std::to_string(yaw) + R"(, 0], "components": [
      {"type": "Collider", "shape": "box", "size": [1.8, 1.4, 4.2], "center": [0, 0.7, 0]})" +
         rigidbody + "]}";
}

const std::string kDynamic = R"(, {"type": "Rigidbody", "bodyType": "dynamic", "mass": 1200})";
const std::string kKinematic = R"(, {"type": "Rigidbody", "bodyType": "kinematic"})";

void PrintTo(const WayCase& c, std::ostream* os) {
  *os << c.name;
}

class WaitsForWhatIsInItsWay : public ::testing::TestWithParam<WayCase> {};

TEST_P(WaitsForWhatIsInItsWay, AndDrivesOnOnceItHasGone) {
  const WayCase& c = GetParam();
  TrafficWorld t;
  t.start(trafficNode("[0, 0, 0]", R"("points": [[0, 0, 0], [0, 0, 200]], "loop": false,
                                          "stopGap": 1.5)") +
          ", " + c.thing);
  t.w.run(8.0);
  if (!c.waits) {
    EXPECT_FALSE(t.car().held());
    EXPECT_GT(t.at().z, c.fromZ) << "drove on past it";
    return;
  }
  EXPECT_TRUE(t.car().held());
  EXPECT_EQ(t.car().speed(), 0.0f);
  EXPECT_GE(t.at().z, c.fromZ);
  EXPECT_LE(t.at().z, c.toZ);
  const float waitedAt = t.at().z;
  t.w.run(2.0);
  EXPECT_EQ(t.at().z, waitedAt) << "keeps waiting while it is there";
  t.w.node("/Thing").destroy();
  t.w.run(3.0);
  EXPECT_GT(t.at().z, waitedAt + 5.0f) << "drives on once the way is clear";
  EXPECT_FALSE(t.car().held());
}

// Its nose is 2.1 m ahead of its centre; it stops 1.5 m short of what is ahead.
INSTANTIATE_TEST_SUITE_P(
    Table, WaitsForWhatIsInItsWay,
    ::testing::Values(
        WayCase{"CarAhead", thing("[0, 0.05, 25]", kDynamic), true, 18.3f, 20.6f},
        WayCase{"OtherTrafficAhead", thing("[0, 0, 25]", kKinematic), true, 18.3f, 20.6f},
        WayCase{"CarJustAheadOffToOneSide", thing("[0.8, 0.05, 7]", kDynamic), true, 0.3f, 2.6f},
        // Nosed into its flank, as a driver cutting in too late leaves it. A sweep finds nothing
        // it already overlaps unless it moves into it, so one started at the car's middle missed
        // this and scraped the other car along.
        WayCase{"CarNosedIntoItsFlank", thing("[3.3, 0.05, 0.5]", kDynamic, 54.0f), true, 0.0f,
                0.3f},
        WayCase{"CarBesideTheRoad", thing("[5, 0.05, 25]", kDynamic), false, 30.0f, 0.0f},
        WayCase{"CarBehindIt", thing("[0, 0.05, -6]", kDynamic), false, 30.0f, 0.0f},
        // Scenery never moves into the road; a lamp by a corner must not stall it for good.
        WayCase{"StaticScenery", thing("[0, 0, 25]", ""), false, 30.0f, 0.0f}),
    [](const ::testing::TestParamInfo<WayCase>& p) { return std::string(p.param.name); });

// An open path is driven to its end and backed down again, watching behind while it backs: a
// car parked behind its start stops it short of the start.
TEST(TrafficCar, BacksDownAnOpenPathAndWatchesBehind) {
  TrafficWorld t;
  t.start(trafficNode("[0, 0, 0]", R"("points": [[0, 0, 0], [0, 0, 20]], "loop": false,
                                          "reverseKmh": 8)") +
          ", " + thing("[0, 0.05, -5]", kDynamic));
  float farthest = 0.0f;
  bool backedUp = false;
  float worstHeadingDeg = 0.0f;
  for (int frame = 0; frame < 1100; ++frame) {
    t.w.frame();
    farthest = std::max(farthest, t.at().z);
    backedUp |= t.car().reversing();
    worstHeadingDeg = std::max(worstHeadingDeg, std::abs(glm::degrees(t.yaw())));
  }
  EXPECT_GT(farthest, 19.5f) << "reached the end";
  EXPECT_TRUE(backedUp);
  EXPECT_LT(worstHeadingDeg, 1.0f) << "backs down facing the way it came, without turning round";
  EXPECT_TRUE(t.car().held());
  const float tail = t.at().z - 2.1f;
  const float thingNose = t.w.node("/Thing").position().z + 2.1f;
  EXPECT_GT(tail - thingNose, 0.2f);
  EXPECT_LT(tail - thingNose, 2.5f);
}

TEST(TrafficCar, StandsStillWhileTheGameIsFrozen) {
  TrafficWorld t;
  t.start(trafficNode("[0, 0, 0]", R"("points": [[0, 0, 0], [0, 0, 100]])"));
  t.w.run(1.0);
  const glm::vec3 before = t.at();
  ASSERT_GT(before.z, 0.5f);
  t.w.game.world->time().setTimeScale(0.0f);
  t.w.run(2.0);
  EXPECT_EQ(t.at(), before);
  t.w.game.world->time().setTimeScale(1.0f);
  t.w.run(1.0);
  EXPECT_GT(t.at().z, before.z + 2.0f);
}

struct BadCase {
  const char* name;
  std::string settings;
  const char* warning;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusesBadSettings : public ::testing::TestWithParam<BadCase> {};

TEST_P(RefusesBadSettings, WithAWarningAndStandsStill) {
  TrafficWorld t;
  t.start(trafficNode("[3, 0, 4]", GetParam().settings));
  t.w.run(1.0);
  EXPECT_TRUE(t.w.log.contains(GetParam().warning));
  EXPECT_EQ(t.at(), glm::vec3(3, 0, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusesBadSettings,
    ::testing::Values(BadCase{"NoPath", R"("points": [])", "fewer than two distinct points"},
                      BadCase{"OnePointTwice", R"("points": [[1, 0, 1], [1, 0, 1]])",
                              "fewer than two distinct points"},
                      BadCase{"NoSpeed", R"("points": [[0, 0, 0], [0, 0, 9]], "cruiseKmh": 0)",
                              "must be positive"},
                      BadCase{"NegativeWidth", R"("points": [[0, 0, 0], [0, 0, 9]], "width": -1)",
                              "must be positive"},
                      BadCase{"NegativeGap", R"("points": [[0, 0, 0], [0, 0, 9]], "stopGap": -2)",
                              "stopGap not negative"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quorvale
