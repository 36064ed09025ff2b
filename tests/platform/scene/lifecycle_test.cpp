#include <gtest/gtest.h>

#include "journal_component.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace qv::scene::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { JournalComponent::journal = &journal; }
  void TearDown() override { JournalComponent::journal = nullptr; }

  // Labels and hooks are set before the component is attached: attaching runs its steps.
  JournalComponent& add(Node& node, const std::string& label,
                        std::function<void(JournalComponent&)> created = {},
                        std::function<void(JournalComponent&)> frame = {}) {
    auto c = std::make_unique<JournalComponent>();
    c->label = label;
    c->onCreatedHook = std::move(created);
    c->onFrameHook = std::move(frame);
    auto& ref = *c;
    node.attachComponent(std::move(c));
    return ref;
  }
  Journal take() { return std::exchange(journal, {}); }

  Journal journal;
  World world;
};

TEST_F(Lifecycle, StepsFollowTheirOrderAcrossFrames) {
  // Each row: what the test does, then the steps that must follow, exactly.
  Node& a = world.createNode("A");
  Node& b = a.addChild("B");
  auto& ca = add(a, "a");
  auto& cb = add(b, "b");
  (void)cb;
  EXPECT_EQ(take(), (Journal{"a:created", "a:enabled", "b:created", "b:enabled"}));

  world.frame(kDt);
  EXPECT_EQ(take(), (Journal{"a:first", "b:first", "a:frame", "b:frame"}));

  world.frame(kDt);
  EXPECT_EQ(take(), (Journal{"a:frame", "b:frame"}));

  a.setShown(false);  // hiding a parent disables what is below it
  EXPECT_EQ(take(), (Journal{"a:disabled", "b:disabled"}));
  world.frame(kDt);
  EXPECT_EQ(take(), Journal{});

  a.setShown(true);  // showing enables again; no second creation or first frame
  EXPECT_EQ(take(), (Journal{"a:enabled", "b:enabled"}));
  world.frame(kDt);
  EXPECT_EQ(take(), (Journal{"a:frame", "b:frame"}));

  ca.setEnabled(false);
  EXPECT_EQ(take(), (Journal{"a:disabled"}));
  a.destroy();  // queued: nothing happens until the end of the frame
  EXPECT_EQ(take(), Journal{});
  world.frame(kDt);
  // Nodes being destroyed get no more frame steps, only their disable and destroy steps.
  EXPECT_EQ(take(), (Journal{"b:disabled", "a:destroyed", "b:destroyed"}));
}

TEST_F(Lifecycle, ComponentOnHiddenNodeIsCreatedWhenFirstShown) {
  Node& parent = world.createNode("P");
  parent.setShown(false);
  Node& child = parent.addChild("C");
  add(child, "c");
  EXPECT_EQ(take(), Journal{});
  world.frame(kDt);
  EXPECT_EQ(take(), Journal{});

  child.setShown(false);
  parent.setShown(true);  // the child itself is still hidden
  EXPECT_EQ(take(), Journal{});
  child.setShown(true);
  EXPECT_EQ(take(), (Journal{"c:created", "c:enabled"}));
  world.frame(kDt);
  EXPECT_EQ(take(), (Journal{"c:first", "c:frame"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotStarted) {
  Node& n = world.createNode("N");
  auto& d = *new JournalComponent();
  d.label = "d";
  d.setEnabled(false);
  n.attachComponent(std::unique_ptr<Component>(&d));
  EXPECT_EQ(take(), (Journal{"d:created"}));
  world.frame(kDt);
  EXPECT_EQ(take(), Journal{});
  d.setEnabled(true);
  world.frame(kDt);
  EXPECT_EQ(take(), (Journal{"d:enabled", "d:first", "d:frame"}));
}

TEST_F(Lifecycle, HidingDuringFrameStepsStopsLaterSiblings) {
  Node& a = world.createNode("A");
  Node& b = world.createNode("B");
  add(a, "a", {}, [&](JournalComponent&) { b.setShown(false); });
  add(b, "b");
  take();
  world.frame(kDt);
  EXPECT_EQ(take(), (Journal{"a:first", "b:first", "a:frame", "b:disabled"}));
}

TEST_F(Lifecycle, DestroyInCreationStepRemovesTheNodeAtFrameEnd) {
  Node& n = world.createNode("Copy");
  Ref<Node> handle(n);
  add(n, "c", [](JournalComponent& self) { self.node().destroy(); });
  // A node being destroyed gets no further steps but its disable and destroy.
  EXPECT_EQ(take(), (Journal{"c:created"}));
  EXPECT_TRUE(handle.alive());
  world.frame(kDt);
  EXPECT_EQ(take(), (Journal{"c:destroyed"}));
  EXPECT_FALSE(handle.alive());
  EXPECT_TRUE(handle.isSet());
}

TEST_F(Lifecycle, StepFailureIsLoggedAndTheFrameGoesOn) {
  log::CaptureSink sink;
  Node& a = world.createNode("A");
  add(a, "a", {}, [](JournalComponent&) { throw std::runtime_error("boom"); });
  add(world.createNode("B"), "b");
  world.frame(kDt);
  EXPECT_TRUE(sink.contains("boom"));
  EXPECT_NE(std::find(journal.begin(), journal.end(), "b:frame"), journal.end());
}

// A replay skipping to its end: the frames after this one run at its frame time without being
// drawn, until the caller has what it waited for, at most as many as it allowed, once.
TEST(UndrawnFrames, RunAfterTheFrameWithoutRenderHooksUntilDoneOrTheMost) {
  World world;
  int ticks = 0;
  int drawn = 0;
  world.addFixedTickHook([&] { ++ticks; });
  world.addRenderHook([&] { ++drawn; });
  world.frame(0.02f);
  world.runUndrawnFrames([&] { return ticks >= 10; }, 100);
  world.frame(0.02f);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(drawn, 2);
  world.runUndrawnFrames([] { return false; }, 5);
  world.frame(0.02f);
  EXPECT_EQ(ticks, 16);
  world.frame(0.02f);
  EXPECT_EQ(ticks, 17) << "a request runs once";
  EXPECT_EQ(drawn, 4);
}

}  // namespace
}  // namespace qv::scene::testing
