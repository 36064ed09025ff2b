// Which bodies the scene's colliders and rigidbodies make, and how they follow the tree.

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace qv::physics {
namespace {

using testing::SceneTest;

// One scene and the body expected of one of its nodes. With colliders at 0 the test stops before
// it compares the type, so the BodyType in such a row is only a filler.
struct BodyCase {
  const char* name;
  const char* scene;
  const char* owner;  // node whose solid body is checked
  int colliders;      // colliders in that body; 0: the node owns no solid body
  BodyType type;
  std::size_t bodies;  // bodies in the whole world
};

// Joins the scene fixture with the case parameter, so each row starts with its own empty world and
// physics system.
class BodyShapes : public SceneTest, public ::testing::WithParamInterface<BodyCase> {};

// The world's body count is compared before the early return, so rows whose node owns no body
// still show that nothing was made elsewhere. In the Bay row bodyOf gives a body with 1 collider
// while the world holds 2 bodies: the trigger sits in the second one, which bodyOf does not
// return.
TEST_P(BodyShapes, ComponentsMakeTheseBodies) {
  const BodyCase& c = GetParam();
  load(c.scene);
  const BodyId id = physics.bodyOf(node(c.owner));
  EXPECT_EQ(physics.bodyCount(), c.bodies);
  if (c.colliders == 0) {
    EXPECT_FALSE(id.valid());
    return;
  }
  ASSERT_TRUE(id.valid());
  EXPECT_EQ(physics.physicsWorld().colliderCount(id), c.colliders);
  EXPECT_EQ(physics.physicsWorld().type(id), c.type);
}

// Colliders join the nearest enabled Rigidbody above them, through nodes without components too:
// Cart's own box, Wheel, and Roof under the bare Deep make 3 colliders in 1 body. A child with its
// own Rigidbody starts a separate body, so Cart and Crate make 2. A Rigidbody without a bodyType
// is dynamic, and colliders with no enabled Rigidbody become fixed bodies.
const BodyCase kBodyCases[] = {
    {"StaticColliderAlone",
     R"({"nodes": [{"name": "Wall", "components": [{"type": "Collider"}]}]})", "/Wall", 1,
     BodyType::fixed, 1},
    {"CompoundOfOwnAndChildColliders",
     R"({"nodes": [{"name": "Cart", "components": [{"type": "Rigidbody", "mass": 20},
         {"type": "Collider"}], "children": [
         {"name": "Wheel", "position": [1, 0, 0], "components": [{"type": "Collider",
          "shape": "sphere"}]},
         {"name": "Deep", "children": [{"name": "Roof", "components": [{"type": "Collider"}]}]}]}]})",
     "/Cart", 3, BodyType::dynamic, 1},
    {"ChildWithItsOwnRigidbodyIsApart",
     R"({"nodes": [{"name": "Cart", "components": [{"type": "Rigidbody"}, {"type": "Collider"}],
         "children": [{"name": "Crate", "components": [{"type": "Rigidbody",
          "bodyType": "kinematic"}, {"type": "Collider"}]}]}]})",
     "/Cart/Crate", 1, BodyType::kinematic, 2},
    {"TriggerAndSolidOnOneNodeAreTwoBodies",
     R"({"nodes": [{"name": "Bay", "components": [{"type": "Collider"},
         {"type": "Collider", "isTrigger": true, "size": [2, 2, 2]}]}]})",
     "/Bay", 1, BodyType::fixed, 2},
    {"DisabledColliderMakesNothing",
     R"({"nodes": [{"name": "Wall", "components": [{"type": "Collider", "enabled": false}]}]})",
     "/Wall", 0, BodyType::fixed, 0},
    {"HiddenNodeMakesNothing",
     R"({"nodes": [{"name": "Wall", "shown": false, "components": [{"type": "Collider"}]}]})",
     "/Wall", 0, BodyType::fixed, 0},
    {"DisabledRigidbodyLeavesStaticColliders",
     R"({"nodes": [{"name": "Cart", "components": [{"type": "Rigidbody", "enabled": false},
         {"type": "Collider"}]}]})",
     "/Cart", 1, BodyType::fixed, 1},
};

INSTANTIATE_TEST_SUITE_P(Scenes, BodyShapes, ::testing::ValuesIn(kBodyCases),
                         [](const auto& param) { return std::string(param.param.name); });

class Bodies : public SceneTest {};

// The node's scale multiplies both the size and the centre offset. For Slab the size becomes 1 *
// 10, 1 * 2, 1 * 4, and the centre lands at x = 0 + 0.5 * 10 = 5. A sphere has to stay a sphere,
// so Ball takes one factor for its radius: 0.5 * max(1, 3, 2) = 1.5.
TEST_F(Bodies, SizesAndPlacementsFoldInTheNodesScale) {
  load(R"({"nodes": [
    {"name": "Slab", "position": [0, 1, 0], "scale": [10, 2, 4],
     "components": [{"type": "Collider", "size": [1, 1, 1], "center": [0.5, 0, 0]}]},
    {"name": "Ball", "position": [5, 0, 0], "scale": [1, 3, 2],
     "components": [{"type": "Collider", "shape": "sphere", "radius": 0.5}]}]})");
  // The test runs no frame of its own, so the pending colliders are turned into bodies here,
  // before the world is read directly.
  physics.sync();
  const auto colliders = physics.physicsWorld().staticColliders();
  // The checks below go by index and rely on the colliders coming in scene order, Slab first and
  // Ball second.
  ASSERT_EQ(colliders.size(), 2u);
  EXPECT_EQ(colliders[0].size, glm::vec3(10.0f, 2.0f, 4.0f));
  EXPECT_FLOAT_EQ(colliders[0].pose.position.x, 5.0f);  // the centre offset is scaled too
  EXPECT_FLOAT_EQ(colliders[0].pose.position.y, 1.0f);
  EXPECT_FLOAT_EQ(colliders[1].radius, 1.5f);  // the largest axis of the scale
}

// No frame runs between the changes and the checks: bodyOf already reflects setShown when it is
// called next.
TEST_F(Bodies, HidingTheNodeRemovesItsBodyAndShowingBringsItBack) {
  load(R"({"nodes": [{"name": "Hurdle", "tag": "hurdle", "position": [0, 0, 5],
                      "components": [{"type": "Collider"}]}]})");
  scene::Node& hurdle = node("/Hurdle");
  const BodyId first = physics.bodyOf(hurdle);
  ASSERT_TRUE(first.valid());
  hurdle.setShown(false);
  EXPECT_FALSE(physics.bodyOf(hurdle).valid());
  EXPECT_EQ(physics.bodyCount(), 0u);
  // The ray runs along z through the hurdle at z = 5, so it would hit if the body were still in
  // the world.
  EXPECT_FALSE(physics.physicsWorld().raycast({0, 0, 0}, {0, 0, 10}).has_value());
  hurdle.setShown(true);
  const BodyId again = physics.bodyOf(hurdle);
  ASSERT_TRUE(again.valid());
  // The returning body gets a new id. An id stored before the node was hidden must not be used
  // afterwards; ask bodyOf again.
  EXPECT_NE(again, first);
  const auto hit = physics.physicsWorld().raycast({0, 0, 0}, {0, 0, 10});
  ASSERT_TRUE(hit.has_value());
  // The way back from body to node has to know the new id as well, or a hit could not be traced to
  // its node.
  EXPECT_EQ(physics.nodeOf(hit->body), &hurdle);
}

// Both colliders of A share one body, so losing one of them shrinks the body from 2 colliders to 1
// and keeps it. B loses its only collider with the node, and its body goes too, which leaves 1
// body in the world.
TEST_F(Bodies, DestroyedComponentsAndNodesTakeTheirBodiesAlong) {
  load(R"({"nodes": [{"name": "A", "components": [{"type": "Collider"}, {"type": "Collider",
      "center": [3, 0, 0]}]}, {"name": "B", "position": [0, 0, 9],
      "components": [{"type": "Collider"}]}]})");
  EXPECT_EQ(physics.physicsWorld().colliderCount(physics.bodyOf(node("/A"))), 2);
  node("/A").components().back()->destroy();
  node("/B").destroy();
  world.frame(0.0f);  // destruction is carried out at the end of the frame
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_EQ(physics.physicsWorld().colliderCount(physics.bodyOf(node("/A"))), 1);
}

// The size is a plain field, and the test calls refresh() after writing it to have the body
// rebuilt. The rebuild changes the id, so ids fetched before refresh() are stale.
TEST_F(Bodies, ACollidersRefreshRebuildsItsBodyWithTheNewShape) {
  load(R"({"nodes": [{"name": "Post", "components": [{"type": "Collider"}]}]})");
  auto& collider = component<Collider>("/Post");
  const BodyId before = physics.bodyOf(node("/Post"));
  collider.size = glm::vec3(1.0f, 8.0f, 1.0f);
  collider.refresh();
  const BodyId after = physics.bodyOf(node("/Post"));
  EXPECT_NE(before, after);
  // A height of 8 around y = 0 reaches up to y = 4, so a ray at 3.5 meets the new shape just below
  // its top.
  EXPECT_TRUE(physics.physicsWorld().raycast({-2, 3.5f, 0}, {2, 3.5f, 0}).has_value());
}

// One negative axis is enough to refuse the collider. The refusal is logged with the node's path
// and does not stop the rest of the scene: Fine still gets its body.
TEST_F(Bodies, BadShapesAreRefusedWithTheNodeNamed) {
  load(R"({"nodes": [{"name": "Broken", "components": [{"type": "Collider",
      "size": [1, -2, 1]}]}, {"name": "Fine", "components": [{"type": "Collider"}]}]})");
  physics.sync();
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_TRUE(logs.contains("/Broken"));
  EXPECT_TRUE(logs.contains("must be positive"));
}

// Unknown names fail the whole load with an exception, unlike a bad size, which is only logged.
// The scene word "static" stands for BodyType::fixed in code.
TEST_F(Bodies, SceneFilesNameShapesAndBodyTypes) {
  EXPECT_THROW(load(R"({"nodes": [{"name": "X", "components": [{"type": "Collider",
      "shape": "cone"}]}]})"),
               std::runtime_error);
  EXPECT_THROW(load(R"({"nodes": [{"name": "X", "components": [{"type": "Rigidbody",
      "bodyType": "floating"}]}]})"),
               std::runtime_error);
  load(R"({"nodes": [{"name": "X", "components": [{"type": "Rigidbody", "bodyType": "static"},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 2}]}]})");
  EXPECT_EQ(physics.physicsWorld().type(physics.bodyOf(node("/X"))), BodyType::fixed);
}

// The fixture's system exists before its scenes are loaded, so this test builds its own world to
// get the opposite order. The registry, world and system are declared in this order so that they
// are destroyed in reverse, the system before the world it refers to.
TEST_F(Bodies, ColliderAlreadyInTheWorldJoinsALateSystem) {
  scene::TypeRegistry reg;
  registerPhysicsComponents(reg);
  scene::World other(&reg);
  other.createNode("Early").addComponent<Collider>();
  PhysicsSystem late(other);
  EXPECT_TRUE(late.bodyOf(*other.find("/Early")).valid());
}

}  // namespace
}  // namespace qv::physics
