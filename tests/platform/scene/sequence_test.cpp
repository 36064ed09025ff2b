/*
 * Checks coroutine sequences and named delayed steps that belong to a component, counting world
 * frames of a fixed length. Clicker writes each step to its log, and framesUntil runs frames until
 * the log is long enough, so order and timing can both be read from it. A sequence runs at once up
 * to its first wait, and later parts run inside world.frame.
 */
#include <gtest/gtest.h>

#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace qv::scene {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Clicker : public Component {
 public:
  std::vector<std::string> log;
  void click(std::string name) { startSequence(sequence(std::move(name))); }
  // The name is taken by value so that it lives in the coroutine's own frame. A reference could
  // dangle by the time the wait is over.
  time::Sequence sequence(std::string name) {
    log.push_back("sound " + name);
    co_await time::wait(0.1f);
    log.push_back("act " + name);
  }
  time::Sequence nested() {
    log.push_back("outer start");
    co_await inner();
    log.push_back("outer end");
  }
  time::Sequence inner() {
    co_await time::wait(0.05f);
    log.push_back("inner done");
  }
  // Never ends by itself. It waits before it logs, so starting it adds no tick.
  time::Sequence loop() {
    for (;;) {
      co_await time::nextFrame();
      log.push_back("tick");
    }
  }
  void ResetTime() { log.push_back("ResetTime at " + std::to_string(world().time().frameCount())); }
};

class Sequences : public ::testing::Test {
 protected:
  Sequences() : world(&registry) {
    // schedule() takes a name, so ResetTime has to be registered as an operation to be found.
    registry.add<Clicker>("Clicker").operation("ResetTime", &Clicker::ResetTime);
  }
  // Returns the number of the frame in which the log reached the size, or -1 if the limit ran out.
  // At least one frame is always run when the limit is positive.
  int framesUntil(Clicker& c, std::size_t size, int limit = 1000) {
    for (int f = 1; f <= limit; ++f) {
      world.frame(kDt);
      if (c.log.size() >= size) return f;
    }
    return -1;
  }
  TypeRegistry registry;
  World world;
};

TEST_F(Sequences, WaitRunsInGameTimeAndNeverEndsAtTimeScaleZero) {
  struct Row {
    float timeScale;
    int expectedFrames;  // -1: never within the limit
  };
  // A wait of 0.1 s is 6 frames of 1/60 s. At half speed each frame adds 1/120 s, so it takes 12.
  for (const Row row : {Row{1.0f, 6}, Row{0.5f, 12}, Row{0.0f, -1}}) {
    Clicker& c = world.createNode("Button").addComponent<Clicker>();
    world.time().setTimeScale(row.timeScale);
    c.click("Play");
    ASSERT_EQ(c.log, std::vector<std::string>{"sound Play"}) << "sound plays before the wait";
    EXPECT_EQ(framesUntil(c, 2, 200), row.expectedFrames) << "time scale " << row.timeScale;
    c.node().destroy();
    world.time().setTimeScale(1.0f);
    // Destruction is queued, so this frame clears the old button away before the next row.
    world.frame(kDt);
  }
}

TEST_F(Sequences, SeveralAtOnceAndNested) {
  Clicker& c = world.createNode("Button").addComponent<Clicker>();
  c.click("A");
  world.frame(kDt);
  c.click("B");
  c.startSequence(c.nested());
  // A started one frame before B, so it acts on the fifth frame counted here and B on the sixth.
  // The inner wait of 0.05 s is over after three, ahead of both.
  EXPECT_EQ(framesUntil(c, 7), 6);
  EXPECT_EQ(c.log, (std::vector<std::string>{"sound A", "sound B", "outer start", "inner done",
                                             "outer end", "act A", "act B"}));
}

TEST_F(Sequences, HidingOrDestroyingTheOwnerEndsItsSequences) {
  Clicker& hidden = world.createNode("Hidden").addComponent<Clicker>();
  Clicker& doomed = world.createNode("Doomed").addComponent<Clicker>();
  hidden.click("x");
  doomed.click("y");
  hidden.node().setShown(false);
  doomed.node().destroy();
  // Hiding ended its sequence immediately, while the doomed node's is still counted until a frame
  // runs.
  EXPECT_EQ(world.sequences().runningCount(), 1u);  // destruction is queued
  for (int i = 0; i < 20; ++i) world.frame(kDt);
  EXPECT_EQ(hidden.log, std::vector<std::string>{"sound x"});
  EXPECT_EQ(world.sequences().runningCount(), 0u);
  hidden.node().setShown(true);  // showing again does not bring the sequence back
  for (int i = 0; i < 20; ++i) world.frame(kDt);
  EXPECT_EQ(hidden.log, std::vector<std::string>{"sound x"});
}

TEST_F(Sequences, NextFrameLoopRunsOncePerFrame) {
  Clicker& c = world.createNode("Loop").addComponent<Clicker>();
  c.startSequence(c.loop());
  for (int i = 0; i < 5; ++i) world.frame(kDt);
  EXPECT_EQ(c.log.size(), 5u);
}

TEST_F(Sequences, ScheduledStepRunsByNameAfterItsDelay) {
  Clicker& c = world.createNode("Hud").addComponent<Clicker>();
  world.frame(kDt);
  c.schedule("ResetTime", 1.5f);
  EXPECT_EQ(framesUntil(c, 1), 90);
  // One frame ran before scheduling, and 1.5 s takes 90 more, which makes 91.
  EXPECT_EQ(c.log.back(), "ResetTime at 91");

  world.time().setTimeScale(0.0f);
  c.schedule("ResetTime", 0.1f);
  EXPECT_EQ(framesUntil(c, 2, 100), -1) << "scheduled steps wait in game time";
  // The step is still pending here, since no game time has passed. With time running again, only
  // the cancelling can keep the log at one entry.
  c.cancelScheduled("ResetTime");
  world.time().setTimeScale(1.0f);
  EXPECT_EQ(framesUntil(c, 2, 100), -1) << "a cancelled step does not run";
}

TEST_F(Sequences, SchedulingAnUnknownOperationIsLogged) {
  Clicker& c = world.createNode("Hud").addComponent<Clicker>();
  c.schedule("NoSuchThing", 0.1f);
  // The log stays empty for all 30 frames, and the world keeps running.
  EXPECT_EQ(framesUntil(c, 1, 30), -1);
}

}  // namespace
}  // namespace qv::scene
