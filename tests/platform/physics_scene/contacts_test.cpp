// Contacts of watched bodies reach the components of their nodes after the tick.

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace qv::physics {
namespace {

using testing::ContactLog;
using testing::groundNode;

// Every test here needs only the shared fixture; the listening is done by ContactLog components
// placed in the scenes.
class Contacts : public testing::SceneTest {};

// Quiet falls from the same height but does not set watchContacts, so its log must stay empty.
// ContactLog also records trigger events, so a size of exactly 1 rules out those as well as a
// second landing.
TEST_F(Contacts, AWatchedBodyHearsItsLandingOnceWithTheOtherNodeAndTag) {
  load(R"({"nodes": [)" + groundNode("floor") + R"(,
    {"name": "Crate", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody", "mass": 10, "watchContacts": true},
      {"type": "Collider"}, {"type": "ContactLog"}]},
    {"name": "Quiet", "position": [5, 2, 0], "components": [
      {"type": "Rigidbody", "mass": 10}, {"type": "Collider"}, {"type": "ContactLog"}]}]})");
  ticks(100);
  const auto& log = component<ContactLog>("/Crate");
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].kind, 'e');
  EXPECT_EQ(log.entries[0].tag, "floor");
  EXPECT_EQ(log.entries[0].other, &node("/Ground"));
  // A 1.5 m fall under ordinary gravity ends at about sqrt(2 * 9.81 * 1.5) = 5.4 m/s; the limit of
  // 4 leaves room for the tick steps.
  EXPECT_GT(log.entries[0].impactSpeed, 4.0f);  // fell about 1.5 m
  EXPECT_TRUE(component<ContactLog>("/Quiet").entries.empty());
}

// Spike's top is at y = 1.5 and Rack's at 0.5, so the ball falling along the same axis must touch
// Spike first. Both the tag and the node come from the collider that was hit, not from its parent.
// Later entries are left open.
TEST_F(Contacts, TheOtherIsTheColliderNodeInsideACompound) {
  load(R"({"nodes": [
    {"name": "Rack", "tag": "rack", "components": [{"type": "Collider", "size": [20, 1, 20]}],
     "children": [{"name": "Spike", "tag": "spike", "position": [0, 1, 0],
                   "components": [{"type": "Collider", "size": [1, 1, 1]}]}]},
    {"name": "Ball", "position": [0, 4, 0], "components": [
      {"type": "Rigidbody", "mass": 1, "watchContacts": true},
      {"type": "Collider", "shape": "sphere", "radius": 0.3}, {"type": "ContactLog"}]}]})");
  ticks(80);
  const auto& log = component<ContactLog>("/Ball");
  ASSERT_FALSE(log.entries.empty());
  EXPECT_EQ(log.entries[0].tag, "spike");
  EXPECT_EQ(log.entries[0].other, &node("/Rack/Spike"));
}

// The crate drops from the same height and for as many ticks as in the landing test.
TEST_F(Contacts, ChildrenOfTheBodyNodeHearNothing) {
  load(R"({"nodes": [)" + groundNode() + R"(,
    {"name": "Crate", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody", "mass": 10, "watchContacts": true}, {"type": "Collider"}],
     "children": [{"name": "Ear", "components": [{"type": "ContactLog"}]}]}]})");
  ticks(100);
  // Contacts go to the body's own node, not to its children.
  EXPECT_TRUE(component<ContactLog>("/Crate/Ear").entries.empty());
}

}  // namespace
}  // namespace qv::physics
