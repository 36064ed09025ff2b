// Each level's layout against what its objective promises (hurdles to avoid, a right turn, a
// bay on the road side, up on a deck, between buildings...), and the scene contract the
// game code relies on: the start point is the level node's second child, the bay trigger is
// tagged "Park" and fills the painted lines, and the route ends in the bay.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <map>

#include "levelgen/level_parts.h"
#include "levelgen/mission_files.h"
#include "levelgen/physics_layout.h"
#include "levelgen/pieces.h"
#include "levelgen/scene_writer.h"
#include "shipped_plans.h"

namespace qv::levelgen {
namespace {

// A part with a collider, placed in the world.
struct Solid {
  std::string name;
  std::string tag;
  glm::vec3 position;
  bool trigger = false;
};

void collect(const Part& part, const physics::Pose& parent, std::vector<Solid>& out) {
  const physics::Pose here = parent * physics::Pose{part.position, partRotation(part)};
  if (part.collider) {
    out.push_back(
        {part.name, part.tag, here.transformPoint(part.collider->center), part.collider->trigger});
  }
  for (const Part& c : part.children) collect(c, here, out);
}

const MissionPlan& planOf(int mission) {
  return levels::shippedPlan(mission);
}

struct Layout {
  const MissionPlan* mission = nullptr;
  const LevelPlan* level = nullptr;
  std::vector<Solid> levelSolids;  // the level's own pieces
  std::vector<Solid> citySolids;   // the backdrop around it
};

Layout layoutOf(int mission, int level) {
  Layout l;
  l.mission = &planOf(mission);
  l.level = &l.mission->levels.at(static_cast<std::size_t>(level - 1));
  collect(levelPart(*l.level, l.mission->area, ""), {}, l.levelSolids);
  for (const Part& p : buildPieces(l.mission->backdrop, l.mission->area, "")) {
    collect(p, {}, l.citySolids);
  }
  return l;
}

// The bay's frame: x across (to the left of a car parked in it), z along.
glm::vec2 inBay(const Bay& bay, glm::vec2 world) {
  const float r = glm::radians(bay.place.heading);
  const glm::vec2 d = world - bay.place.at;
  return {d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
}

float distance2d(const glm::vec3& a, glm::vec2 b) {
  return glm::length(glm::vec2(a.x, a.z) - b);
}

// The heading change along the route, signed (positive turns left), over the forward legs.
std::vector<float> forwardTurns(const LevelPlan& l) {
  std::vector<float> turns;
  glm::vec2 prev = l.start.at;
  float heading = l.start.heading;
  for (const Waypoint& w : l.route) {
    const glm::vec2 d = w.at - prev;
    prev = w.at;
    if (glm::length(d) < 0.5f || w.reverse) continue;
    float h = glm::degrees(std::atan2(d.x, d.y));
    float change = std::remainder(h - heading, 360.0f);
    turns.push_back(change);
    heading = h;
  }
  return turns;
}

float netTurn(const LevelPlan& l, float threshold) {
  // The biggest single bend of at least `threshold` degrees, summed over runs of one sign.
  float best = 0.0f;
  float run = 0.0f;
  for (float t : forwardTurns(l)) {
    if (run == 0.0f || (t > 0) == (run > 0)) {
      run += t;
    } else {
      run = t;
    }
    if (std::abs(run) > std::abs(best)) best = run;
  }
  return std::abs(best) >= threshold ? best : 0.0f;
}

int countTagged(const std::vector<Solid>& solids, const std::string& tag, const char* prefix) {
  int n = 0;
  for (const Solid& s : solids) n += s.tag == tag && s.name.rfind(prefix, 0) == 0;
  return n;
}

struct Case {
  int mission;
  int level;
};

class LevelLayouts : public ::testing::TestWithParam<Case> {};

TEST_P(LevelLayouts, KeepTheSceneContract) {
  const Layout l = layoutOf(GetParam().mission, GetParam().level);
  const Part node = levelPart(*l.level, l.mission->area, "prefabs/gameplay/guide_arrow.json");
  ASSERT_GE(node.children.size(), 3u);
  const Part& start = node.children[1];
  EXPECT_EQ(start.position, worldPoint(l.level->start));
  EXPECT_EQ(start.yaw, l.level->start.heading);
  int parks = 0;
  for (const Solid& s : l.levelSolids) parks += s.tag == "Park" && s.trigger;
  EXPECT_EQ(parks, 1) << "one bay trigger a level";
  // The trigger's footprint is the bay up to the inner edges of its painted lines.
  const Part& bay = node.children[2];
  ASSERT_EQ(bay.tag, "Park");
  ASSERT_TRUE(bay.collider.has_value());
  const Part* lines = nullptr;
  for (const Part& c : bay.children) lines = c.name == "Lines" ? &c : lines;
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->children.size(), 4u);
  const Part& side = lines->children[0];
  const Part& front = lines->children[2];
  const glm::vec3 trigger = bay.collider->size;
  EXPECT_NEAR(trigger.x * 0.5f, side.position.x - side.mesh->size.x * 0.5f, 1e-4f);
  EXPECT_NEAR(trigger.z * 0.5f, front.position.z - front.mesh->size.z * 0.5f, 1e-4f);
  EXPECT_NEAR(bay.collider->center.x, 0.0f, 1e-6f);
  EXPECT_NEAR(bay.collider->center.z, 0.0f, 1e-6f);
  // The route ends with the car's centre on the bay's axis, well inside its ends.
  const glm::vec2 end = inBay(l.level->bay, l.level->route.back().at);
  EXPECT_LT(std::abs(end.x), 0.2f);
  EXPECT_LT(std::abs(end.y), trigger.z * 0.5f - 2.0f);
}

// What each level number asks of its layout; every mission answers it in its own streets.
using Check = std::function<void(const Layout&)>;
const std::map<int, Check>& objectiveChecks() {
  static const std::map<int, Check> checks{
      {2, [](const Layout& l) { EXPECT_LE(netTurn(*l.level, 70), -70) << "a right turn"; }},
      {4, [](const Layout& l) { EXPECT_GE(countTagged(l.levelSolids, "hurdle", "Cone"), 8); }},
      {5, [](const Layout& l) { EXPECT_GE(netTurn(*l.level, 70), 70) << "a left turn"; }},
      {6,
       [](const Layout& l) {
         // Road side: a long bay in the street's kerb lane, parked cars before and after.
         EXPECT_GE(l.level->bay.size.y, 6.5f);
         int cars = 0;
         for (const Solid& s : l.levelSolids) {
           const glm::vec2 b = inBay(l.level->bay, {s.position.x, s.position.z});
           cars += s.name.rfind("Car", 0) == 0 && std::abs(b.x) < 0.5f && std::abs(b.y) < 16.0f;
         }
         EXPECT_GE(cars, 2);
       }},
      {7,
       [](const Layout& l) {
         // The road's centre line: the bay sits on a street's middle, 20 m off the block grid.
         const float x = std::remainder(l.level->bay.place.at.x - 20.0f, 40.0f);
         const float z = std::remainder(l.level->bay.place.at.y - 20.0f, 40.0f);
         EXPECT_LT(std::min(std::abs(x), std::abs(z)), 0.5f);
       }},
      {8,
       [](const Layout& l) {
         EXPECT_GE(countTagged(l.levelSolids, "hurdle", "Barrier"), 3);
         EXPECT_GE(countTagged(l.levelSolids, "hurdle", "Cone"), 6);
       }},
      {9, [](const Layout& l) { EXPECT_GE(netTurn(*l.level, 70), 70) << "a left turn"; }},
      {10,
       [](const Layout& l) {
         int stalls = 0;
         for (const Solid& s : l.citySolids) {
           const bool market = s.name.find("Stall") != std::string::npos ||
                               s.name.find("Containers") != std::string::npos;
           stalls += market && distance2d(s.position, l.level->bay.place.at) < 25.0f;
         }
         EXPECT_GE(stalls, 4) << "stalls (or, at the harbour, container stacks) by the bay";
       }},
      {11, [](const Layout& l) { EXPECT_GE(netTurn(*l.level, 70), 70) << "a left turn"; }},
      {12, [](const Layout& l) { EXPECT_LE(netTurn(*l.level, 70), -70) << "a right turn"; }},
      {13,
       [](const Layout& l) {
         // Buildings close on both sides of the bay.
         int left = 0, right = 0;
         for (const Solid& s : l.citySolids) {
           if (s.name.find("Building") == std::string::npos) continue;
           const glm::vec2 b = inBay(l.level->bay, {s.position.x, s.position.z});
           if (std::abs(b.y) > 12.0f) continue;
           left += b.x > 0 && b.x < 8.0f;
           right += b.x < 0 && b.x > -8.0f;
         }
         EXPECT_GE(left, 1);
         EXPECT_GE(right, 1);
       }},
      {14,
       [](const Layout& l) {
         EXPECT_TRUE(l.level->route.back().reverse) << "backed into the bay";
       }},
      {15, [](const Layout& l) { EXPECT_GE(netTurn(*l.level, 70), 70) << "a left turn"; }},
      {16, [](const Layout& l) { EXPECT_GE(l.level->bay.size.y, 6.5f) << "a kerb-side bay"; }},
      {17,
       [](const Layout& l) {
         EXPECT_GT(l.level->bay.place.elevation, 2.0f) << "the bay is up on the deck";
       }},
      {18,
       [](const Layout& l) {
         // A full lot: the bay is the one free spot of a long row of parked cars.
         int near = 0;
         for (const Solid& s : l.levelSolids) {
           near +=
               s.name.rfind("Car", 0) == 0 && distance2d(s.position, l.level->bay.place.at) < 25.0f;
         }
         EXPECT_GE(near, 12);
       }},
      {20,
       [](const Layout& l) {
         // Other vehicles close to the route.
         int near = 0;
         for (const Solid& s : l.levelSolids) {
           if (s.name.rfind("Car", 0) != 0) continue;
           const glm::vec2 p{s.position.x, s.position.z};
           bool close = false;
           for (const Waypoint& w : l.level->route) close |= glm::length(w.at - p) < 6.0f;
           near += close && glm::length(p - l.level->bay.place.at) > 3.0f;
         }
         EXPECT_GE(near, 2);
       }},
  };
  return checks;
}

// Levels 1, 3 and 19 only ask for a bay reached in time, which the autopilot's runs check.
class LevelObjectives : public ::testing::TestWithParam<Case> {};

TEST_P(LevelObjectives, MatchTheLevelTable) {
  objectiveChecks().at(GetParam().level)(layoutOf(GetParam().mission, GetParam().level));
}

std::vector<Case> cases(bool withObjectiveOnly) {
  std::vector<Case> out;
  for (int m = 1; m <= kMissionCount; ++m) {
    for (int l = 1; l <= 20; ++l) {
      if (!withObjectiveOnly || objectiveChecks().contains(l)) out.push_back({m, l});
    }
  }
  return out;
}

std::string caseName(const ::testing::TestParamInfo<Case>& p) {
  return fmt::format("Mission{}Level{}", p.param.mission, p.param.level);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelLayouts, ::testing::ValuesIn(cases(false)), caseName);
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelObjectives, ::testing::ValuesIn(cases(true)), caseName);

}  // namespace
}  // namespace qv::levelgen
