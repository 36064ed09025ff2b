/*
 * Checks what a handle reports as its target goes from living, through queued for destruction, to
 * gone. Destroying only queues a node; the end of a frame or an explicit flush frees it, and from
 * then on the handle is still set but no longer alive. Scene unloading and child lookup are
 * checked on the same world.
 */
#include <gtest/gtest.h>

#include "platform/scene/world.h"

namespace qv::scene {
namespace {

class Probe : public Component {
 public:
  int value = 7;
};

TEST(Liveness, DeadHandlesAreSetButNotAlive) {
  World world;
  Node& n = world.createNode("Holder");
  Probe& p = n.addComponent<Probe>();
  Ref<Probe> probe(p);
  Ref<Node> node(n);
  Ref<Probe> empty;

  struct Row {
    const char* what;
    bool set;
    bool alive;
  };
  // Reads the handles afresh on each call; the rows must come in the order component, node, empty.
  auto check = [&](const std::vector<Row>& rows) {
    const bool actual[][2] = {{probe.isSet(), probe.alive()},
                              {node.isSet(), node.alive()},
                              {empty.isSet(), empty.alive()}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(actual[i][0], rows[i].set) << rows[i].what;
      EXPECT_EQ(actual[i][1], rows[i].alive) << rows[i].what;
    }
  };
  check({{"component", true, true}, {"node", true, true}, {"empty", false, false}});
  // Still alive after this call, so code later in the same frame can go on using the node.
  n.destroy();
  check({{"component, queued", true, true}, {"node, queued", true, true}, {"empty", false, false}});
  world.frame(0.016f);
  check({{"component, gone", true, false}, {"node, gone", true, false}, {"empty", false, false}});
}

TEST(Liveness, UsingADeadHandleNamesTheObject) {
  World world;
  Node& n = world.createNode("Audio");
  Ref<Probe> probe(n.addComponent<Probe>());
  EXPECT_EQ(probe->value, 7);
  n.destroy();
  // Frees the queued node at once, without running a frame.
  world.flushDestroyed();
  try {
    (void)probe->value;
    FAIL() << "a dead handle was dereferenced";
  } catch (const DeadReferenceError& e) {
    // The message gives the path of the node although the node itself is gone.
    EXPECT_NE(std::string(e.what()).find("/Audio"), std::string::npos) << e.what();
  }
  EXPECT_EQ(probe.getIfAlive(), nullptr);
  // A handle that was never set throws the same error type as a dead one.
  EXPECT_THROW((void)Ref<Probe>()->value, DeadReferenceError);
}

TEST(Liveness, SurvivingNodeOutlivesSceneUnload) {
  World world;
  Node& keep = world.createNode("Keep");
  keep.addChild("Inner").markSurvivesLoads();  // marks the root
  Node& drop = world.createNode("Drop");
  Ref<Node> keepRef(keep), dropRef(drop);
  world.unloadSceneNodes();
  EXPECT_TRUE(keepRef.alive());
  EXPECT_FALSE(dropRef.alive());
  // The marked child was Inner, yet Keep stays with it, and the lookup gives the same object, not
  // a copy.
  EXPECT_EQ(world.find("/Keep/Inner"), &keep.child(0));
}

TEST(Liveness, ChildIndexOutOfRangeIsAClearError) {
  World world;
  Node& n = world.createNode("Level");
  n.addChild("Road");
  try {
    (void)n.child(1);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "/Level has 1 children; there is no child 1");
  }
}

}  // namespace
}  // namespace qv::scene
