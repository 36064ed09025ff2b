/*
 * Exercises World through its public calls: collider shapes and materials, centre of mass, poses
 * and interpolation, forces, ray and sphere queries, body ids, pre-tick hooks and repeatability. A
 * typical test describes bodies, adds them, steps the world a fixed number of ticks and compares
 * the result with a value worked out from geometry or mechanics. Query tests skip the stepping, so
 * their bodies stay exactly where they were placed. Every test builds its own World, so no
 * simulation state passes between them.
 */
#include "platform/physics/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "physics_fixtures.h"
#include "platform/log/log.h"

namespace qv::physics {
namespace {

using testing::addFloor;
using testing::addTrigger;
using testing::boxBody;
using testing::runTicks;

// The axis must have unit length, because glm::angleAxis does not normalise it.
glm::quat aboutAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

struct RestCase {
  const char* name;
  ColliderDesc collider;
  glm::quat rotation;
  float restHeight;  // of the body centre above the floor
};

// Sets every dimension whatever the kind, so callers pass zero or empty values for those their
// shape has no use for. Friction and restitution keep the ColliderDesc defaults.
ColliderDesc shape(ColliderShape kind, glm::vec3 size, float radius, float height) {
  ColliderDesc c;
  c.shape = kind;
  c.size = size;
  c.radius = radius;
  c.height = height;
  return c;
}

class ShapesRest : public ::testing::TestWithParam<RestCase> {};

// Catches wrong dimension conventions: full vs half extents, capsule height with or without
// caps, cylinder axis.
TEST_P(ShapesRest, OnTheFloorAtTheirGeometricHeight) {
  const RestCase& c = GetParam();
  World world;
  addFloor(world);
  BodyDesc desc;
  desc.type = BodyType::dynamic;
  desc.mass = 5.0f;
  desc.colliders.push_back(c.collider);
  // Starts 5 cm above the expected height, so the body has to fall and be stopped by its collider.
  // A wrong convention shows as a wrong height: a capsule of height 1.6 and radius 0.3 rests at
  // 0.8, but would rest at 1.1 if the caps came on top of the height.
  desc.pose = {{0.0f, c.restHeight + 0.05f, 0.0f}, c.rotation};
  const BodyId id = world.addBody(desc);
  runTicks(world, 100);
  EXPECT_NEAR(world.pose(id).position.y, c.restHeight, 0.01f);
  // The height alone could match while the body is still passing through, so it must also have
  // stopped moving vertically.
  EXPECT_LT(std::abs(world.linearVelocity(id).y), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapesRest,
    ::testing::Values(
        RestCase{"Box", shape(ColliderShape::box, {1, 2, 1}, 0, 0), {1, 0, 0, 0}, 1.0f},
        RestCase{"Sphere", shape(ColliderShape::sphere, {}, 0.4f, 0), {1, 0, 0, 0}, 0.4f},
        RestCase{
            "CapsuleUpright", shape(ColliderShape::capsule, {}, 0.3f, 1.6f), {1, 0, 0, 0}, 0.8f},
        RestCase{"CapsuleLying", shape(ColliderShape::capsule, {}, 0.3f, 1.6f),
                 aboutAxis(90, {0, 0, 1}), 0.3f},
        RestCase{
            "CylinderUpright", shape(ColliderShape::cylinder, {}, 0.5f, 1.2f), {1, 0, 0, 0}, 0.6f},
        RestCase{"CylinderLying", shape(ColliderShape::cylinder, {}, 0.5f, 1.2f),
                 aboutAxis(90, {1, 0, 0}), 0.5f}),
    testing::ByName());

TEST(World, CompoundCollidersKeepTheirIndexTagAndUserId) {
  World world;
  BodyDesc desc = boxBody(BodyType::fixed, {0, 0, 0}, {1, 1, 1}, 0.0f, "hurdle");
  desc.userId = 7;
  desc.colliders[0].local.position = {-1.0f, 0.0f, 0.0f};
  desc.colliders[0].tag = "left";
  desc.colliders[0].userId = 11;
  desc.colliders.push_back(testing::boxCollider({1, 1, 1}));
  // Turned 45 degrees, this box reaches about 0.71 m to either side of x = 1, so it begins near x
  // = 0.29. The other box ends at x = -0.5, which leaves x = 0 free for the gap ray.
  desc.colliders[1].local = {{1.0f, 0.0f, 0.0f}, aboutAxis(45, {0, 1, 0})};
  const BodyId id = world.addBody(desc);

  const auto right = world.raycast({1, 5, 0}, {1, -5, 0});
  ASSERT_TRUE(right);
  EXPECT_EQ(right->body, id);
  EXPECT_EQ(right->collider, 1);
  const auto left = world.raycast({-1, 5, 0}, {-1, -5, 0});
  ASSERT_TRUE(left);
  EXPECT_EQ(left->collider, 0);
  EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -5, 0}) == std::nullopt);  // the gap between them

  EXPECT_EQ(world.colliderCount(id), 2);
  EXPECT_EQ(world.colliderTag(id, 0), "left");
  // The second collider has no tag or user id of its own, so it answers with those of the body.
  EXPECT_EQ(world.colliderTag(id, 1), "hurdle");
  EXPECT_EQ(world.colliderUserId(id, 0), 11u);
  EXPECT_EQ(world.colliderUserId(id, 1), 7u);
  EXPECT_EQ(world.colliderTag(id, 2), "");
}

// The post rights itself while its centre of mass is still inside the edge it leans over. For Low
// the centre is 0.1 m in from that edge and 0.1 m up, so it tips past 45 degrees. For Centred it
// is 0.1 m in and 1 m up, so about 6 degrees is enough and a 20 degree tilt topples it.
struct WeebleCase {
  const char* name;
  float centerOfMassY;  // relative to the centre of a 0.2 x 2 x 0.2 post
  bool standsBackUp;
};

class CentreOfMass : public ::testing::TestWithParam<WeebleCase> {};

// A post tipped by 20 degrees rights itself only if its centre of mass is really low.
TEST_P(CentreOfMass, DecidesWhetherATippedPostRightsItself) {
  World world;
  addFloor(world);
  BodyDesc desc = boxBody(BodyType::dynamic, {}, {0.2f, 2.0f, 0.2f}, 10.0f);
  desc.centerOfMass = {0.0f, GetParam().centerOfMassY, 0.0f};
  desc.angularDamping = 0.5f;  // settles the rocking within the run
  const glm::quat tilt = aboutAxis(20, {0, 0, 1});
  // Stand it on its bottom corner.
  const glm::vec3 corner = tilt * glm::vec3(0.1f, -1.0f, 0.0f);
  desc.pose = {{0.0f, -corner.y + 0.001f, 0.0f}, tilt};
  const BodyId id = world.addBody(desc);
  // The pose refers to the body's own origin and not to its centre of mass, so shifting the latter
  // by 0.9 m must not change what is read back.
  EXPECT_NEAR(glm::length(world.pose(id).position - desc.pose.position), 0.0f, 1e-5f);
  runTicks(world, 200);
  // The vertical part of the post's own up axis: 1 when upright, about 0.94 at the 20 degree start
  // and near 0 when lying down.
  const float up = world.pose(id).transformVector({0, 1, 0}).y;
  if (GetParam().standsBackUp) {
    EXPECT_GT(up, 0.999f);
  } else {
    EXPECT_LT(up, 0.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CentreOfMass,
                         ::testing::Values(WeebleCase{"Low", -0.9f, true},
                                           WeebleCase{"Centred", 0.0f, false}),
                         testing::ByName());

TEST(World, InterpolatesBetweenTicksAndTeleportsWithoutSmear) {
  World world;
  const BodyId id = world.addBody(boxBody(BodyType::dynamic, {0, 10, 0}, {1, 1, 1}, 1.0f));
  runTicks(world, 5);
  const Pose before = world.pose(id);
  world.step();
  const Pose after = world.pose(id);
  ASSERT_LT(after.position.y, before.position.y);
  EXPECT_FLOAT_EQ(world.interpolatedPose(id, 0.0f).position.y, before.position.y);
  EXPECT_FLOAT_EQ(world.interpolatedPose(id, 1.0f).position.y, after.position.y);
  EXPECT_NEAR(world.interpolatedPose(id, 0.5f).position.y,
              0.5f * (before.position.y + after.position.y), 1e-5f);
  // Factors above 1 are clamped to the latest tick, not extrapolated.
  EXPECT_FLOAT_EQ(world.interpolatedPose(id, 7.0f).position.y, after.position.y);

  const Pose target{{3, 4, 5}, aboutAxis(30, {0, 1, 0})};
  world.setPose(id, target);
  // Even factor 0 gives the target, so the teleport has replaced both poses used for blending;
  // otherwise a frame would draw the body halfway along the jump.
  EXPECT_EQ(world.interpolatedPose(id, 0.0f).position, target.position);
  EXPECT_EQ(world.linearVelocity(id), glm::vec3(0.0f));
  world.step();
  // The tick updates velocity before position, so a body at rest drops g times dt squared, about
  // 3.9 mm. Velocity left over from the earlier six ticks would add over 2 cm and fail.
  EXPECT_NEAR(world.pose(id).position.y, 4.0f - 9.81f * 0.02f * 0.02f, 1e-4f);
}

TEST(World, KinematicBodyPushesADynamicOne) {
  World world;
  addFloor(world);
  const BodyId pusher = world.addBody(boxBody(BodyType::kinematic, {-2, 0.5f, 0}, {1, 1, 2}));
  const BodyId crate = world.addBody(boxBody(BodyType::dynamic, {0, 0.5f, 0}, {1, 1, 1}, 20.0f));
  for (int i = 0; i < 100; ++i) {
    // Sets a target 3 cm further on, which takes effect in the step below. Until then the pose
    // must still be that of the previous tick.
    world.moveKinematic(pusher, Pose::translation({-2.0f + 0.03f * float(i + 1), 0.5f, 0.0f}));
    // Rendering before the tick still sees the last two ticks.
    EXPECT_NEAR(world.interpolatedPose(pusher, 1.0f).position.x, -2.0f + 0.03f * float(i), 1e-4f);
    world.step();
  }
  // The last two ticks end at x = 0.97 and x = 1.0, so halfway between them is 0.985.
  EXPECT_NEAR(world.interpolatedPose(pusher, 0.5f).position.x, 0.985f, 1e-4f);
  EXPECT_NEAR(world.pose(pusher).position.x, 1.0f, 1e-4f);
  EXPECT_GT(world.pose(crate).position.x, 1.9f);  // kept ahead of the pusher's face at x = 1.5
}

TEST(World, ForcesLastOneTick) {
  World world;
  world.setGravity({0, 0, 0});
  const BodyId id = world.addBody(boxBody(BodyType::dynamic, {}, {1, 1, 1}, 2.0f));
  world.applyForce(id, {10, 0, 0});
  world.step();
  const float v = world.linearVelocity(id).x;
  // 10 N on 2 kg for 0.02 s gives 0.1 m/s. If the force were kept for the next tick, the speed
  // would double to 0.2 m/s.
  EXPECT_NEAR(v, 10.0f / 2.0f * World::kTickSeconds, 1e-6f);
  world.step();
  EXPECT_FLOAT_EQ(world.linearVelocity(id).x, v);
}

TEST(World, PerColliderFrictionOnOneBody) {
  World world;
  // One static ramp at 25 degrees made of an icy half and a grippy half.
  BodyDesc ramp;
  ramp.pose.rotation = aboutAxis(25, {0, 0, 1});
  // A block holds at 25 degrees when the combined friction exceeds tan 25, about 0.47. The halves
  // have 0 and 1.2, so a single friction value for the whole body would make both blocks behave
  // alike.
  ramp.colliders = {testing::boxCollider({10, 1, 4}, 0.0f), testing::boxCollider({10, 1, 4}, 1.2f)};
  ramp.colliders[0].local.position = {0, 0, -2};
  ramp.colliders[1].local.position = {0, 0, 2};
  world.addBody(ramp);
  std::vector<BodyId> blocks;
  for (float z : {-2.0f, 2.0f}) {
    BodyDesc block = boxBody(BodyType::dynamic, {}, {1, 1, 1}, 5.0f);
    block.colliders[0].friction = 1.0f;
    // Placed in the ramp's own frame, so the block is tilted with it; 1.0 is the sum of the two
    // half heights, which puts the block flush on the surface.
    block.pose = ramp.pose * Pose::translation({0, 1.0f, z});
    blocks.push_back(world.addBody(block));
  }
  const glm::vec3 icyStart = world.pose(blocks[0]).position;
  const glm::vec3 grippyStart = world.pose(blocks[1]).position;
  runTicks(world, 40);
  // Without friction the block accelerates at about 4.1 m/s², which is some 1.3 m in 40 ticks.
  EXPECT_GT(glm::length(world.pose(blocks[0]).position - icyStart), 1.0f);
  EXPECT_LT(glm::length(world.pose(blocks[1]).position - grippyStart), 0.05f);
}

struct BounceCase {
  const char* name;
  float ballRestitution;
  float floorRestitution;
  float lowestRebound;  // fraction of the drop height
  float highestRebound;
};

class Bounce : public ::testing::TestWithParam<BounceCase> {};

// The floor is one body with a dead and a lively collider, so this also covers per-collider
// restitution.
TEST_P(Bounce, ReboundFollowsRestitution) {
  World world;
  BodyDesc floor = boxBody(BodyType::fixed, {0, -0.5f, 0}, {10, 1, 10});
  // Duplicates the slab before moving either copy, so the two halves differ just in position and
  // restitution and meet at x = 0.
  floor.colliders.push_back(floor.colliders[0]);
  floor.colliders[0].local.position = {-5, 0, 0};
  floor.colliders[1].local.position = {5, 0, 0};
  floor.colliders[1].restitution = GetParam().floorRestitution;
  world.addBody(floor);
  BodyDesc ball;
  ball.type = BodyType::dynamic;
  ball.mass = 1.0f;
  ball.colliders.push_back(shape(ColliderShape::sphere, {}, 0.25f, 0));
  ball.colliders[0].restitution = GetParam().ballRestitution;
  ball.pose.position = {5, 2.25f, 0};  // over the lively half, 2 m up
  const BodyId id = world.addBody(ball);
  float peak = 0.0f;
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    world.step();
    const float bottom = world.pose(id).position.y - 0.25f;
    if (bottom < 0.05f) landed = true;
    // The peak counts after the first landing; before that the ball is still near its 2 m start,
    // which would pass for a full rebound. With restitution 0.9 on 1.0 the ball should reach 0.81
    // of the drop, about 1.62 m.
    if (landed) peak = std::max(peak, bottom);
  }
  EXPECT_TRUE(landed);
  EXPECT_GE(peak / 2.0f, GetParam().lowestRebound);
  EXPECT_LE(peak / 2.0f, GetParam().highestRebound);
}

// Rebound height is restitution squared (ball times floor).
INSTANTIATE_TEST_SUITE_P(Table, Bounce,
                         ::testing::Values(BounceCase{"Dead", 0.0f, 1.0f, 0.0f, 0.03f},
                                           BounceCase{"Lively", 0.9f, 1.0f, 0.7f, 0.85f},
                                           BounceCase{"DeadFloor", 0.9f, 0.0f, 0.0f, 0.03f}),
                         testing::ByName());

struct RayCase {
  const char* name;
  glm::vec3 from;
  glm::vec3 to;
  std::uint32_t groups;
  bool ignoreNear;
  const char* expectedTag;  // nullptr: no hit
};

class Raycast : public ::testing::TestWithParam<RayCase> {};

// The trigger stands in front of both solid bodies, so a ray limited to solid groups also has to
// pass through it. Its front face is at z = 1.5, the near box starts at 4.5 and the far one at
// 9.5.
TEST_P(Raycast, FindsTheNearestAdmittedBody) {
  World world;
  const BodyId near = world.addBody(boxBody(BodyType::fixed, {0, 0, 5}, {2, 2, 1}, 0, "near"));
  world.addBody(boxBody(BodyType::dynamic, {0, 0, 10}, {2, 2, 1}, 1.0f, "far"));
  addTrigger(world, {0, 0, 2}, {2, 2, 1}, "bay");
  world.setGravity({0, 0, 0});
  const RayCase& c = GetParam();
  QueryFilter filter;
  filter.groups = c.groups;
  if (c.ignoreNear) filter.ignore = near;
  const auto hit = world.raycast(c.from, c.to, filter);
  if (!c.expectedTag) {
    EXPECT_FALSE(hit);
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(world.tag(hit->body), c.expectedTag);
}

// Used by the ray and overlap tables to check that coordinates which are not finite give no hit.
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, Raycast,
    ::testing::Values(
        RayCase{"Nearest", {0, 0, 0}, {0, 0, 20}, groups::kSolid, false, "near"},
        RayCase{"IgnoringNearest", {0, 0, 0}, {0, 0, 20}, groups::kSolid, true, "far"},
        RayCase{"DynamicOnly", {0, 0, 0}, {0, 0, 20}, groups::kDynamic, false, "far"},
        RayCase{"TriggersWhenAsked",
                {0, 0, 0},
                {0, 0, 20},
                groups::kSolid | groups::kTrigger,
                false,
                "bay"},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, groups::kSolid, false, nullptr},
        RayCase{"ZeroLength", {0, 0, 5}, {0, 0, 5}, groups::kSolid, false, nullptr},
        RayCase{"NotFinite", {0, 0, 0}, {0, 0, kInf}, groups::kSolid, false, nullptr}),
    testing::ByName());

TEST(World, RayAndSweepReportWhereTheyStop) {
  World world;
  world.addBody(boxBody(BodyType::fixed, {0, 0, 5}, {2, 2, 1}));
  const auto ray = world.raycast({0, 0, 0}, {0, 0, 10});
  ASSERT_TRUE(ray);
  // The box is 1 m thick and centred at z = 5, so its face is at 4.5, or 0.45 of the 10 m ray.
  EXPECT_NEAR(ray->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(ray->fraction, 0.45f, 1e-4f);
  EXPECT_NEAR(ray->normal.z, -1.0f, 1e-4f);
  const auto sweep = world.sphereSweep({0, 0, 0}, {0, 0, 10}, 0.5f);
  ASSERT_TRUE(sweep);
  // A sphere of radius 0.5 touches that face when its centre is at z = 4, or 0.40 of the path. A
  // radius of zero finds nothing and does not fall back to a ray.
  EXPECT_NEAR(sweep->fraction, 0.40f, 2e-3f);
  EXPECT_FALSE(world.sphereSweep({0, 0, 0}, {0, 0, 10}, 0.0f));
}

struct OverlapCase {
  const char* name;
  glm::vec3 centre;
  float radius;
  bool ignoreWall;
  const char* expectedTag;  // nullptr: nothing overlaps
};

class SphereOverlap : public ::testing::TestWithParam<OverlapCase> {};

// The wall fills z from 4.5 to 5.5 and the crate from 5 to 6, so a point at 5.2 is inside both and
// creation order decides. Near the face, a radius of 0.1 reaches 4.55 from 4.45 and touches, but
// just 4.45 from 4.35 and misses.
TEST_P(SphereOverlap, FindsTheFirstSolidBodyAroundThePoint) {
  World world;
  world.setGravity({0, 0, 0});
  const BodyId wall = world.addBody(boxBody(BodyType::fixed, {0, 0, 5}, {4, 4, 1}, 0, "wall"));
  world.addBody(boxBody(BodyType::kinematic, {0, 0, 5.5f}, {1, 1, 1}, 0, "crate"));
  addTrigger(world, {0, 0, 0}, {2, 2, 2}, "bay");
  const OverlapCase& c = GetParam();
  QueryFilter filter;
  if (c.ignoreWall) filter.ignore = wall;
  const auto hit = world.sphereOverlap(c.centre, c.radius, filter);
  if (c.expectedTag == nullptr) {
    EXPECT_FALSE(hit);
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(world.colliderTag(hit->body, hit->collider), c.expectedTag);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SphereOverlap,
    ::testing::Values(OverlapCase{"DeepInside", {1, 1, 5}, 0.1f, false, "wall"},
                      OverlapCase{"TouchingTheFace", {0, 0, 4.45f}, 0.1f, false, "wall"},
                      OverlapCase{"JustClear", {0, 0, 4.35f}, 0.1f, false, nullptr},
                      OverlapCase{"InBothFirstCreatedWins", {0, 0, 5.2f}, 0.1f, false, "wall"},
                      OverlapCase{"IgnoredBodyLeavesTheNext", {0, 0, 5.2f}, 0.1f, true, "crate"},
                      OverlapCase{"TriggersAreNotSolid", {0, 0, 0}, 0.1f, false, nullptr},
                      OverlapCase{"NoRadius", {1, 1, 5}, 0.0f, false, nullptr},
                      OverlapCase{"NotFinite", {kInf, 1, 5}, 0.1f, false, nullptr}),
    testing::ByName());

TEST(World, StaticCollidersListWorldShapesWithoutTriggersOrMovingBodies) {
  World world;
  BodyDesc wall = boxBody(BodyType::fixed, {10, 0.5f, 0}, {4, 1, 1}, 0, "wall");
  wall.pose.rotation = aboutAxis(90, {0, 1, 0});
  const BodyId wallId = world.addBody(wall);
  addTrigger(world, {0, 0, 0}, {3, 1, 5});
  world.addBody(boxBody(BodyType::dynamic, {0, 3, 0}, {1, 1, 1}, 1.0f));
  world.addBody(boxBody(BodyType::kinematic, {0, 6, 0}, {1, 1, 1}));
  BodyDesc post;
  post.pose.position = {-5, 0, 0};
  post.colliders.push_back(shape(ColliderShape::cylinder, {}, 0.25f, 2.0f));
  post.colliders[0].local.position = {0, 1, 0};
  world.addBody(post);

  // Two entries remain: the trigger is fixed but not solid, and the dynamic and kinematic boxes
  // can move. Results follow creation order, which the index checks below rely on.
  const auto colliders = world.staticColliders();
  ASSERT_EQ(colliders.size(), 2u);
  EXPECT_EQ(colliders[0].body, wallId);
  EXPECT_EQ(colliders[0].tag, "wall");
  // The size stays in the collider's own axes; the rotation shows in the bounding box alone.
  EXPECT_EQ(colliders[0].size, glm::vec3(4, 1, 1));
  // Turned a quarter about Y: the long side now runs along Z.
  EXPECT_NEAR(colliders[0].aabbMax.x - colliders[0].aabbMin.x, 1.0f, 1e-3f);
  EXPECT_NEAR(colliders[0].aabbMax.z - colliders[0].aabbMin.z, 4.0f, 1e-3f);
  EXPECT_EQ(colliders[1].shape, ColliderShape::cylinder);
  // The pose is in world space with the collider's offset included: the body is at y = 0 and the
  // cylinder 1 m above it. Its 2 m height then puts the top at y = 2.
  EXPECT_NEAR(colliders[1].pose.position.y, 1.0f, 1e-6f);
  EXPECT_NEAR(colliders[1].aabbMax.y, 2.0f, 1e-3f);
}

TEST(World, AnIdFromAnotherWorldNamesNoBodyThere) {
  // A scene load replaces the World; an id kept from before must not name the new first body.
  BodyId kept;
  {
    World before;
    kept = before.addBody(boxBody(BodyType::dynamic, {1, 2, 3}, {1, 1, 1}, 1.0f, "old"));
    ASSERT_TRUE(before.contains(kept));
  }
  World after;
  const BodyId fresh = after.addBody(boxBody(BodyType::dynamic, {0, 5, 0}, {1, 1, 1}, 1.0f, "new"));
  // Equal values with unequal ids show that an id also tells which world it came from. Without
  // matching values the inequality below would prove nothing.
  EXPECT_EQ(fresh.value, kept.value) << "both worlds count from the same start";
  EXPECT_NE(fresh, kept);
  EXPECT_FALSE(after.contains(kept));
  EXPECT_EQ(after.tag(kept), "");
  log::CaptureSink sink;
  after.setPose(kept, Pose{});
  EXPECT_TRUE(sink.contains("unknown body"));
  EXPECT_EQ(after.pose(fresh).position, glm::vec3(0, 5, 0)) << "the new body was not moved";
}

TEST(World, UnknownIdsAreHarmless) {
  World world;
  const BodyId id = world.addBody(boxBody(BodyType::dynamic, {1, 2, 3}, {1, 1, 1}, 1.0f, "crate"));
  world.removeBody(id);
  EXPECT_FALSE(world.contains(id));
  EXPECT_EQ(world.tag(id), "");
  EXPECT_EQ(world.pose(id).position, glm::vec3(0.0f));
  // Opened after the lookups, so the count covers the three calls that try to change the body.
  // Each of them logs one message and does nothing else.
  log::CaptureSink sink;
  world.setPose(id, Pose{});
  world.applyForce(id, {1, 0, 0});
  world.removeBody(id);
  EXPECT_EQ(sink.size(), 3u);
  EXPECT_TRUE(sink.contains("unknown body"));
  world.step();
}

TEST(World, PreTickHooksRunInOrderBeforeEachStep) {
  World world;
  const BodyId id = world.addBody(boxBody(BodyType::dynamic, {0, 10, 0}, {1, 1, 1}, 1.0f));
  std::vector<int> calls;
  // Declared before the hook because the lambda removes itself by this id, which is known only
  // once addPreTickHook has returned. It is captured by reference and must live as long as the
  // hook can run.
  World::HookId second = 0;
  world.addPreTickHook([&] {
    calls.push_back(1);
    // Before Bullet: the body has not moved yet in this tick.
    EXPECT_EQ(world.tickCount(), calls.size() == 1 ? 0u : 1u);
  });
  second = world.addPreTickHook([&] {
    calls.push_back(2);
    world.removePreTickHook(second);  // removing itself mid-tick is fine
  });
  world.addPreTickHook([&] {
    calls.push_back(3);
    log::CaptureSink sink;
    world.step();  // re-entrant step is refused
    EXPECT_TRUE(sink.contains("inside a pre-tick hook"));
  });
  world.step();
  world.step();
  // The second hook is gone after the first tick, yet the third still ran in that tick, so removal
  // during the loop skips nobody. The refused inner steps leave the tick count at 2.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
  EXPECT_EQ(world.tickCount(), 2u);
  EXPECT_LT(world.pose(id).position.y, 10.0f);
}

// Drops twelve tilted, slightly offset bodies of different masses on top of each other, every
// fourth one a sphere. The pile makes many simultaneous contacts, where a change in processing
// order would soon alter the result.
std::vector<float> simulatePile() {
  World world;
  addFloor(world);
  std::vector<BodyId> ids;
  for (int i = 0; i < 12; ++i) {
    BodyDesc d = boxBody(BodyType::dynamic,
                         {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.1f * float(i % 2)},
                         {1, 1, 1}, 2.0f + float(i));
    if (i % 4 == 0) d.colliders[0] = shape(ColliderShape::sphere, {}, 0.5f, 0);
    d.pose.rotation = aboutAxis(7.0f * float(i), glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
    ids.push_back(world.addBody(d));
  }
  runTicks(world, 150);
  std::vector<float> state;
  for (BodyId id : ids) {
    const Pose p = world.pose(id);
    // Written out component by component, seven floats per body, so the later byte comparison sees
    // no padding.
    state.insert(state.end(), {p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x,
                               p.rotation.y, p.rotation.z});
  }
  return state;
}

TEST(World, SameBodiesSameTrajectoryBitForBit) {
  const std::vector<float> first = simulatePile();
  const std::vector<float> second = simulatePile();
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes and not values within a tolerance: even a difference in the last bit fails. The
  // size check above keeps memcmp inside both buffers.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace qv::physics
