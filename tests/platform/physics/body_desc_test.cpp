/*
 * Checks that a body description with one fault is named as faulty and is kept out of the world.
 * Each table row takes a valid crate, spoils one thing and gives a piece of the error it expects.
 * The same description then goes to addBody, which must return an invalid id, add nothing and log
 * the body's name. A last test shows that fixed bodies and a shape right on the limit pass.
 */
#include "platform/physics/body_desc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "physics_fixtures.h"
#include "platform/log/log.h"

namespace qv::physics {
namespace {

using testing::boxBody;

struct BadDesc {
  const char* name;
  // Changes the valid crate in place. With a single fault per row, the error can only come from
  // that one.
  std::function<void(BodyDesc&)> spoil;
  const char* message;  // part of the expected error
};

class BodyDescErrors : public ::testing::TestWithParam<BadDesc> {};

TEST_P(BodyDescErrors, NamesTheProblemAndAddBodyRefuses) {
  BodyDesc desc = boxBody(BodyType::dynamic, {0, 1, 0}, {1, 1, 1}, 10.0f, "crate");
  GetParam().spoil(desc);
  const std::string error = validateBodyDesc(desc);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;

  World world;
  log::CaptureSink sink;
  // The refusal comes back as an invalid id and a log line rather than an exception, so callers
  // have to check the id.
  const BodyId id = world.addBody(desc);
  EXPECT_FALSE(id.valid());
  EXPECT_EQ(world.bodyCount(), 0u);
  EXPECT_TRUE(sink.contains("crate"));
}

// NaN compares false with everything, so a check such as `mass <= 0` alone would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The suffix of each test name comes from the row, so a failure shows which fault went unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Table, BodyDescErrors,
    ::testing::Values(
        BadDesc{"NoColliders", [](BodyDesc& d) { d.colliders.clear(); }, "at least one collider"},
        BadDesc{"ZeroMass", [](BodyDesc& d) { d.mass = 0.0f; }, "mass"},
        BadDesc{"NaNMass", [](BodyDesc& d) { d.mass = kNaN; }, "mass"},
        BadDesc{"FlatBox", [](BodyDesc& d) { d.colliders[0].size.y = 0.0f; }, "box size"},
        BadDesc{"NegativeSphere",
                [](BodyDesc& d) {
                  d.colliders[0].shape = ColliderShape::sphere;
                  d.colliders[0].radius = -1.0f;
                },
                "sphere radius"},
        BadDesc{"CapsuleShorterThanCaps",
                [](BodyDesc& d) {
                  d.colliders[0].shape = ColliderShape::capsule;
                  d.colliders[0].radius = 0.5f;
                  // The two caps alone need 2 * 0.5 = 1.0, more than this total height.
                  d.colliders[0].height = 0.8f;
                },
                "shorter than its two caps"},
        BadDesc{"CylinderNoHeight",
                [](BodyDesc& d) {
                  d.colliders[0].shape = ColliderShape::cylinder;
                  d.colliders[0].height = 0.0f;
                },
                "cylinder"},
        BadDesc{"NonUnitRotation", [](BodyDesc& d) { d.pose.rotation = glm::quat(2, 0, 0, 0); },
                "rotation"},
        BadDesc{"InfinitePosition",
                [](BodyDesc& d) { d.pose.position.x = std::numeric_limits<float>::infinity(); },
                "pose"},
        BadDesc{"NegativeFriction", [](BodyDesc& d) { d.colliders[0].friction = -0.1f; },
                "friction"},
        BadDesc{"BouncierThanOne", [](BodyDesc& d) { d.colliders[0].restitution = 1.5f; },
                "restitution"},
        BadDesc{"SecondColliderBad",
                [](BodyDesc& d) {
                  // The first collider stays valid and its copy is spoiled, so the error has to
                  // carry the right index, counted from zero.
                  d.colliders.push_back(d.colliders[0]);
                  d.colliders[1].local.position.z = kNaN;
                },
                "collider 1"},
        BadDesc{"DampingAboveOne", [](BodyDesc& d) { d.linearDamping = 2.0f; }, "damping"}),
    testing::ByName());

TEST(BodyDesc, StaticBodiesNeedNoMassAndValidShapesPass) {
  // No mass is passed here, since a body that never moves has no use for one.
  BodyDesc desc = boxBody(BodyType::fixed, {0, 0, 0}, {2, 1, 2});
  EXPECT_EQ(validateBodyDesc(desc), "");
  ColliderDesc capsule;
  capsule.shape = ColliderShape::capsule;
  capsule.radius = 0.3f;
  // Two caps of radius 0.3 add up to exactly 0.6, so the limit itself is allowed and only a
  // smaller height is refused.
  capsule.height = 0.6f;  // exactly a sphere: still a capsule
  desc.colliders.push_back(capsule);
  EXPECT_EQ(validateBodyDesc(desc), "");
}

}  // namespace
}  // namespace qv::physics
