/*
 * Builds navigation meshes from small lots and checks build errors, bounds, paths and point
 * queries. Each test fills a NavInput, builds a mesh from it, and then asks for paths or nearest
 * points. Queries depend on the last build: after a failed one they return nothing, even if an
 * earlier build had worked. Ends that lie off the mesh are snapped to it when it is near enough,
 * which is why results are compared with small tolerances.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/log/log.h"
#include "platform/nav/nav_fixtures.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <limits>
#include <string>

namespace qv::nav {
namespace {

using testing::addPen;
using testing::deckWithRamp;
using testing::flatDistance;
using testing::groundSlab;
using testing::inFootprint;
using testing::openLot;
using testing::wall;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A failed build is recorded but doesn't end the test, since ASSERT can't be used in a function
// that returns a value.
NavMesh built(const NavInput& input, const NavBuildSettings& settings = {}) {
  NavMesh mesh;
  EXPECT_TRUE(mesh.build(input, settings)) << mesh.error();
  return mesh;
}

// Samples each path segment and reports whether any sample enters the grown footprint.
bool pathEnters(const std::vector<glm::vec3>& corners, const NavBox& box, float margin) {
  // Starts at 1 because each segment joins a corner to the one before it. With fewer than two
  // corners there is no segment and the answer is false, so callers check the corner count first.
  for (std::size_t i = 1; i < corners.size(); ++i) {
    // 51 samples, both ends included. On a 12 m segment they are 0.24 m apart, so a shorter cut
    // across a corner can slip between two of them.
    for (int s = 0; s <= 50; ++s) {
      const glm::vec3 p = glm::mix(corners[i - 1], corners[i], static_cast<float>(s) / 50.0f);
      if (inFootprint(p, box, margin)) return true;
    }
  }
  return false;
}

// One build that must fail; expected is a part of the error text, not the whole message.
struct BuildErrorCase {
  const char* name;
  NavInput input;
  NavBuildSettings settings;
  const char* expected;
};

// Changes the default settings through one small function, so that a case differs from a valid
// build in just the value it tests.
NavBuildSettings with(void (*edit)(NavBuildSettings&)) {
  NavBuildSettings s;
  edit(s);
  return s;
}

std::vector<BuildErrorCase> buildErrorCases() {
  // The inputs below are copies of valid geometry with one thing broken in each, so the error can
  // only come from that change.
  const NavBox ground = groundSlab(20.0f, 20.0f);
  NavBox nanCentre = ground;
  nanCentre.centre.x = kNaN;
  NavBox negative = ground;
  negative.halfExtents.y = -0.1f;
  NavBox zeroTurn = ground;
  zeroTurn.rotation = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
  NavTriangles flat = testing::ramp(0.0f, 0.0f, 10.0f, 0.0f, 5.0f);
  NavTriangles partial = flat;
  // Leaves five indices, one short of two triangles.
  partial.indices.pop_back();
  NavTriangles outOfRange = flat;
  // The ramp has four vertices, so 3 is the highest valid index.
  outOfRange.indices[4] = 7;
  NavTriangles infinite = flat;
  infinite.vertices[1].y = kInf;
  NavTriangles steep = testing::ramp(0.0f, 0.0f, 5.0f, 9.0f, 5.0f);  // about 61 degrees

  // Each entry gives boxes and raw triangles, then settings, then the expected text. Box numbers
  // in the errors count from 0, so the negative box placed after the ground is box 1. The last two
  // cases have valid geometry, but a slope of 61 degrees and a wall top 0.2 m wide leave no ground
  // for an agent.
  return {
      {"empty", {}, {}, "input is empty"},
      {"nanCentre", {{nanCentre}, {}}, {}, "box 0: centre"},
      {"negativeExtents", {{ground, negative}, {}}, {}, "box 1: half extents"},
      {"zeroQuaternion", {{zeroTurn}, {}}, {}, "not a usable quaternion"},
      {"partialTriangle", {{}, partial}, {}, "not a whole number of triangles"},
      {"indexOutOfRange", {{}, outOfRange}, {}, "uses vertex 7 but there are only 4"},
      {"infiniteVertex", {{}, infinite}, {}, "raw vertex 1"},
      {"zeroCell",
       {{ground}, {}},
       with([](NavBuildSettings& s) { s.cellSize = 0.0f; }),
       "cellSize"},
      {"nanRadius",
       {{ground}, {}},
       with([](NavBuildSettings& s) { s.agentRadius = kNaN; }),
       "agentRadius"},
      {"verticalSlope",
       {{ground}, {}},
       with([](NavBuildSettings& s) { s.agentMaxSlopeDegrees = 90.0f; }),
       "agentMaxSlopeDegrees"},
      {"noSearchBox",
       {{ground}, {}},
       with([](NavBuildSettings& s) { s.querySearchExtents.y = 0.0f; }),
       "querySearchExtents.y"},
      {"noSearchNodes",
       {{ground}, {}},
       with([](NavBuildSettings& s) { s.maxSearchNodes = 0; }),
       "maxSearchNodes"},
      {"tooWide", {{groundSlab(1000.0f, 20.0f)}, {}}, {}, "use a larger cellSize"},
      {"tooTall",
       {{ground, wall(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1000.0f)}, {}},
       {},
       "use a larger cellHeight"},
      {"onlySteepGround", {{}, steep}, {}, "nothing is walkable"},
      {"onlyThinWalls", {{wall(0.0f, 0.0f, 0.1f, 5.0f)}, {}}, {}, "nothing is walkable"},
  };
}

TEST(NavMeshBuild, BadInputGivesAClearErrorAndAnEmptyMesh) {
  for (const BuildErrorCase& c : buildErrorCases()) {
    SCOPED_TRACE(c.name);
    log::CaptureSink sink;
    NavMesh mesh;
    EXPECT_FALSE(mesh.build(c.input, c.settings));
    EXPECT_FALSE(mesh.ready());
    EXPECT_NE(mesh.error().find(c.expected), std::string::npos) << mesh.error();
    EXPECT_TRUE(sink.contains("navmesh build failed"));
    // Queries on a mesh that failed to build must give empty results, so callers can ask without
    // checking ready() first.
    EXPECT_TRUE(mesh.findPath({0, 0, 0}, {1, 0, 1}).empty());
    EXPECT_FALSE(mesh.nearestPoint({0, 0, 0}).has_value());
  }
}

TEST(NavMeshBuild, FailedRebuildDropsThePreviousMesh) {
  NavMesh mesh = built(openLot());
  ASSERT_TRUE(mesh.ready());
  // An empty input fails, and the good mesh from before must go with it rather than stay in use as
  // stale data.
  EXPECT_FALSE(mesh.build(NavInput{}));
  EXPECT_FALSE(mesh.ready());
  EXPECT_EQ(mesh.stats().polygons, 0);
  EXPECT_TRUE(mesh.findPath({-5, 0, 0}, {5, 0, 0}).empty());
}

TEST(NavMeshBuild, BoundsComeFromTheGeometry) {
  const NavMesh mesh = built(openLot(20.0f));
  EXPECT_GT(mesh.stats().polygons, 0);
  EXPECT_NEAR(mesh.stats().boundsMin.x, -10.0f, 1e-4f);
  EXPECT_NEAR(mesh.stats().boundsMax.z, 10.0f, 1e-4f);
  // The slab is centred at y = -0.1 with a half height of 0.1, so it reaches from -0.2 up to 0.
  EXPECT_NEAR(mesh.stats().boundsMin.y, -0.2f, 1e-4f);
  // 20 m across 100 cells means a default cell size of 0.2 m.
  EXPECT_EQ(mesh.stats().gridWidth, 100);
}

TEST(NavMeshPath, OpenLotGivesAStraightLine) {
  const NavMesh mesh = built(openLot());
  struct Case {
    glm::vec3 start;
    glm::vec3 end;
  };
  const Case cases[] = {
      {{-8, 0, -8}, {8, 0, 8}},
      {{-7, 0, 3}, {6, 0, 3}},
      {{2, 1.5f, -8}, {-3, 0.2f, 7}},  // above the ground: snapped down
  };
  for (const Case& c : cases) {
    const NavPath path = mesh.planPath(c.start, c.end);
    // Just start and end: an open lot must not add corners where the path crosses from one polygon
    // to another.
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_TRUE(path.reachesEnd);
    EXPECT_LT(flatDistance(path.corners[0], c.start), 0.01f);
    EXPECT_LT(flatDistance(path.corners[1], c.end), 0.01f);
    EXPECT_NEAR(path.corners[1].y, 0.0f, 0.15f);
    EXPECT_TRUE(mesh.isReachable(c.start, c.end));
  }
  // Equal start and end collapse into one corner, so code that walks a path can't count on having
  // a segment.
  EXPECT_EQ(mesh.findPath({1, 0, 1}, {1, 0, 1}).size(), 1u);
}

TEST(NavMeshPath, GoesRoundAWallWithClearance) {
  const NavBuildSettings settings;
  for (const float yaw : {0.0f, 35.0f}) {
    SCOPED_TRACE(yaw);
    NavInput input = openLot();
    const NavBox blocker = wall(0.0f, 0.0f, 0.2f, 4.0f, yaw);
    input.boxes.push_back(blocker);
    const NavMesh mesh = built(input, settings);
    const NavPath path = mesh.planPath({-6, 0, 0}, {6, 0, 0});
    // An assertion rather than an expectation, because back() on an empty list is undefined.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_TRUE(path.reachesEnd);
    EXPECT_LT(flatDistance(path.corners.back(), {6, 0, 0}), 0.01f);
    EXPECT_FALSE(pathEnters(path.corners, blocker, 0.9f * settings.agentRadius));
  }
}

TEST(NavMeshPath, EndInsideAClosedPenLeadsToTheClosestReachablePoint) {
  NavInput input = openLot(30.0f);
  addPen(input, 6.0f, 0.0f, 3.0f);
  const NavMesh mesh = built(input);
  const glm::vec3 goal{6, 0, 0};
  const NavPath path = mesh.planPath({-8, 0, 0}, goal);
  // An unreachable end still gives a path, one that leads as near as possible. Callers need
  // reachesEnd to tell this from success.
  EXPECT_FALSE(path.reachesEnd);
  EXPECT_FALSE(mesh.isReachable({-8, 0, 0}, goal));
  ASSERT_FALSE(path.corners.empty());
  // Outside the walls (outer half size 3.4) plus the agent's clearance, and no farther.
  const float left = flatDistance(path.corners.back(), goal);
  EXPECT_GT(left, 3.4f);
  EXPECT_LT(left, 4.4f);
  // The pen floor itself is walkable: it is the walls that keep the goal out of reach.
  EXPECT_TRUE(mesh.isReachable({5, 0, 1}, goal));
}

TEST(NavMeshPath, RampLeadsUpWhenItFacesUpAndIsGentleEnough) {
  struct Case {
    bool facesUp;
    float maxSlopeDegrees;  // the ramp rises at about 11.3 degrees
    bool reachable;
  };
  // The second ramp has its triangles wound the other way, so its normals point down and it isn't
  // ground. The third is steeper than the 8 degrees allowed. The goal on top of the deck is
  // walkable in all three cases, so only the ramp decides.
  for (const Case c :
       {Case{true, 40.0f, true}, Case{false, 40.0f, false}, Case{true, 8.0f, false}}) {
    SCOPED_TRACE(::testing::Message() << c.facesUp << " " << c.maxSlopeDegrees);
    NavBuildSettings settings;
    settings.agentMaxSlopeDegrees = c.maxSlopeDegrees;
    const NavMesh mesh = built(deckWithRamp(c.facesUp), settings);
    EXPECT_EQ(mesh.isReachable({-5, 0, 0}, {13, 2, 0}), c.reachable);
  }
}

TEST(NavMeshQuery, NearestPointSnapsToTheGround) {
  NavInput input = deckWithRamp();
  const NavBox blocker = wall(-8.0f, 0.0f, 1.0f, 1.0f);
  input.boxes.push_back(blocker);
  const NavMesh mesh = built(input);
  const NavBuildSettings settings;

  const auto above = mesh.nearestPoint({-5, 1.5f, 5});
  ASSERT_TRUE(above.has_value());
  EXPECT_LT(flatDistance(*above, {-5, 0, 5}), 0.01f);
  EXPECT_NEAR(above->y, 0.0f, 0.15f);

  // Halfway along the ramp the surface is at y = 1, so the point 0.2 m above must drop onto the
  // ramp and not to the ground below.
  const auto onRamp = mesh.nearestPoint({5, 1.2f, 0});
  ASSERT_TRUE(onRamp.has_value());
  EXPECT_NEAR(onRamp->y, 1.0f, 0.15f);

  // This point is inside the wall. The answer has to lie outside its footprint, with the agent's
  // clearance added.
  const auto inWall = mesh.nearestPoint({-8, 0, 0.5f});
  ASSERT_TRUE(inWall.has_value());
  EXPECT_FALSE(inFootprint(*inWall, blocker, 0.9f * settings.agentRadius));

  // The ground ends at x = 20. A point 40 m beyond it gives no result instead of the nearest edge.
  EXPECT_FALSE(mesh.nearestPoint({60, 0, 0}).has_value());
  EXPECT_FALSE(mesh.nearestPoint({kNaN, 0, 0}).has_value());
  // Unlike a goal inside a pen, this end has no mesh near it, so there isn't even a partial path.
  EXPECT_TRUE(mesh.findPath({-5, 0, 0}, {60, 0, 0}).empty());
}

TEST(NavMeshQuery, MovedMeshKeepsWorking) {
  NavMesh first = built(openLot());
  // Covers move construction here and move assignment below. Only the newest owner is queried, as
  // nothing is promised about a mesh that was moved from.
  NavMesh second = std::move(first);
  EXPECT_EQ(second.findPath({-5, 0, 0}, {5, 0, 0}).size(), 2u);
  NavMesh third;
  third = std::move(second);
  EXPECT_TRUE(third.isReachable({-5, 0, 0}, {5, 0, 0}));
}

}  // namespace
}  // namespace qv::nav
