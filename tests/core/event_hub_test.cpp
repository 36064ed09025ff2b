/*
 * Checks the static event hubs of ActionHandler and EventManager: call order, removal, concurrent
 * subscription, and raises in which a listener throws, joins or has been destroyed. Small probe
 * types record or count their calls; a test subscribes a probe's method through Listener::of,
 * raises the event with setUIScreen, Update_UI or UIStatus, and then reads the probe. The listener
 * lists are process-wide and the probes are mostly locals, so the fixture clears the lists before
 * and after each test to keep one test's listeners out of the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/action_handler.h"
#include "core/event_manager.h"
#include "core/support/game_world.h"
#include "platform/log/log.h"

namespace quorvale {
namespace {

using testing::GameWorld;

// Writes its name (and the value it got) into a shared trace.
struct Probe {
  std::string name;
  std::string* trace = nullptr;
  void hit(std::int32_t) { *trace += name; }
  // The quote mark tells calls of this method from calls of hit on the same object.
  void other(std::int32_t) { *trace += name + "'"; }
};

class EventHubs : public ::testing::Test {
 protected:
  EventHubs() { resetProcessStatics(); }
  ~EventHubs() override { resetProcessStatics(); }
};

TEST_F(EventHubs, SubscribeAppendsAndUnsubscribeRemovesTheLastEqualListener) {
  // A = (a, hit), B = (b, hit), O = (a, other): same target as A, another method.
  struct Row {
    const char* script;  // +X subscribes, -X unsubscribes
    const char* calls;   // what one raise calls, in order
  };
  // "+A +B +A -A" gives AB because the later A goes; dropping the first one would give BA. "+O +A
  // -A" leaves A', so equality takes in the method as well as the target. In "+A -A -A +B" the
  // surplus removal does nothing.
  const Row rows[] = {
      {"", ""},           {"+A", "A"},           {"+A +A", "AA"},
      {"+A +A -A", "A"},  {"+A +B +A -A", "AB"}, {"+A +B -A", "B"},
      {"-A", ""},         {"+A -B", "A"},        {"+A -O", "A"},
      {"+O +A -A", "A'"}, {"+A -A -A +B", "B"},
  };
  for (const Row& row : rows) {
    // The fixture clears the hubs only around the whole test, so each row has to clear them for
    // itself.
    resetProcessStatics();
    std::string trace;
    Probe a{"A", &trace};
    Probe b{"B", &trace};
    // Builds a new Listener on each call, so unsubscribe has to find its entry by equal target and
    // method.
    auto listener = [&](char which) {
      using L = Listener<std::int32_t>;
      if (which == 'A') return L::of<&Probe::hit>(a);
      if (which == 'B') return L::of<&Probe::hit>(b);
      return L::of<&Probe::other>(a);
    };
    std::istringstream ops(row.script);
    for (std::string op; ops >> op;) {
      if (op[0] == '+') ActionHandler::ref_UIScreens.subscribe(listener(op[1]));
      if (op[0] == '-') ActionHandler::ref_UIScreens.unsubscribe(listener(op[1]));
    }
    ActionHandler::setUIScreen(3);
    EXPECT_EQ(trace, row.calls) << row.script;
    EXPECT_EQ(ActionHandler::ref_UIScreens.empty(), std::string(row.calls).empty()) << row.script;
  }
}

struct Counter {
  std::atomic<int> calls{0};
  std::atomic<int> lastValue{0};
  void count(std::int32_t value) {
    ++calls;
    lastValue = value;
  }
  void refresh() { ++calls; }
};

TEST_F(EventHubs, ConcurrentSubscribersLoseNoListener) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 1000;
  // The size is fixed at construction because a struct of atomics can be neither copied nor moved.
  // The elements therefore stay in place while listeners refer to them.
  std::vector<Counter> counters(kThreads);
  // Joins all threads before returning, so the raises and checks that follow run alone on the test
  // thread.
  auto runThreads = [&](auto body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(body, t);
    for (auto& thread : threads) thread.join();
  };
  auto listenerOf = [&](int t) { return Listener<std::int32_t>::of<&Counter::count>(counters[t]); };

  // Each thread removes exactly what it added, so any entry left over, or any call in the raise
  // below, means that two updates collided.
  runThreads([&](int t) {
    for (int i = 0; i < kRounds; ++i) {
      ActionHandler::ref_UIScreens.subscribe(listenerOf(t));
      ActionHandler::ref_UIScreens.unsubscribe(listenerOf(t));
    }
  });
  EXPECT_TRUE(ActionHandler::ref_UIScreens.empty());
  ActionHandler::setUIScreen(1);
  for (const Counter& c : counters) EXPECT_EQ(c.calls, 0);

  // Nothing is removed in this round, and duplicates count: each counter is subscribed 1000 times,
  // so one raise calls it 1000 times and all eight together 8000 times. A subscription lost
  // between threads would lower the sum.
  runThreads([&](int t) {
    for (int i = 0; i < kRounds; ++i) ActionHandler::ref_UIScreens.subscribe(listenerOf(t));
  });
  ActionHandler::setUIScreen(4);
  int total = 0;
  for (const Counter& c : counters) {
    EXPECT_EQ(c.calls, kRounds);
    EXPECT_EQ(c.lastValue, 4);
    total += c.calls;
  }
  EXPECT_EQ(total, kThreads * kRounds);
}

// The screen hub and the status hub carry the same argument type, so mixing them up would still
// compile. The separate counters and the values 2 and 5 tell them apart.
TEST_F(EventHubs, EachHubRaisesOnlyItsOwnListeners) {
  Counter screens, refresh, status;
  ActionHandler::ref_UIScreens.subscribe(Listener<std::int32_t>::of<&Counter::count>(screens));
  ActionHandler::ref_UpdateUI.subscribe(Listener<>::of<&Counter::refresh>(refresh));
  EventManager::updateUI.subscribe(Listener<std::int32_t>::of<&Counter::count>(status));

  ActionHandler::setUIScreen(2);
  EXPECT_EQ(screens.calls, 1);
  EXPECT_EQ(screens.lastValue, 2);
  EXPECT_EQ(refresh.calls, 0);
  EXPECT_EQ(status.calls, 0);
  ActionHandler::Update_UI();
  EventManager::UIStatus(5);
  EXPECT_EQ(screens.calls, 1);
  EXPECT_EQ(refresh.calls, 1);
  EXPECT_EQ(status.calls, 1);
  EXPECT_EQ(status.lastValue, 5);
}

// Subscribes a second listener from inside a raise, once.
struct Joiner {
  Counter* late = nullptr;
  int calls = 0;
  void join(std::int32_t) {
    if (calls++ == 0) {
      ActionHandler::ref_UIScreens.subscribe(Listener<std::int32_t>::of<&Counter::count>(*late));
    }
  }
};

// The first raise calls only the joiner, which subscribes `late`; the second calls both. That
// gives 2 calls for the joiner and 1 for `late`.
TEST_F(EventHubs, AListenerAddedDuringARaiseIsCalledFromTheNextRaise) {
  Counter late;
  Joiner joiner{&late};
  ActionHandler::ref_UIScreens.subscribe(Listener<std::int32_t>::of<&Joiner::join>(joiner));
  ActionHandler::setUIScreen(0);
  EXPECT_EQ(late.calls, 0);
  ActionHandler::setUIScreen(0);
  EXPECT_EQ(joiner.calls, 2);
  EXPECT_EQ(late.calls, 1);
}

struct Thrower {
  void fail(std::int32_t) { throw std::runtime_error("listener broke"); }
};

// The exception passes out through UIStatus to the caller. Listeners run in the order they
// subscribed, so `before` has already been counted and `after` is not reached.
TEST_F(EventHubs, AFailingListenerStopsTheCallsAfterIt) {
  Counter before, after;
  Thrower thrower;
  auto& event = EventManager::updateUI;
  event.subscribe(Listener<std::int32_t>::of<&Counter::count>(before));
  event.subscribe(Listener<std::int32_t>::of<&Thrower::fail>(thrower));
  event.subscribe(Listener<std::int32_t>::of<&Counter::count>(after));
  EXPECT_THROW(EventManager::UIStatus(1), std::runtime_error);
  EXPECT_EQ(before.calls, 1);
  EXPECT_EQ(after.calls, 0);
}

class ScreenProbe : public qv::scene::Component {
 public:
  int calls = 0;
  void setScreen(std::int32_t) { ++calls; }
};

TEST_F(EventHubs, AListenerOfADestroyedComponentIsSkipped) {
  GameWorld game;
  auto& probe = game.world->createNode("Stack").addComponent<ScreenProbe>();
  Counter survivor;
  ActionHandler::ref_UIScreens.subscribe(
      Listener<std::int32_t>::of<&ScreenProbe::setScreen>(probe));
  ActionHandler::ref_UIScreens.subscribe(Listener<std::int32_t>::of<&Counter::count>(survivor));
  probe.node().destroy();
  game.world->flushDestroyed();
  // The capture starts after the destruction, so the message has to come from the raise itself.
  qv::log::CaptureSink log;
  ActionHandler::setUIScreen(2);
  EXPECT_TRUE(log.contains("was destroyed without unsubscribing"));
  EXPECT_EQ(survivor.calls, 1);
}

TEST_F(EventHubs, ALaterHubComponentGoesButTheEventsKeepTheirListeners) {
  GameWorld game;
  game.writeScene("Menu",
                  R"({"nodes": [{"name": "Hub", "components": [{"type": "ActionHandler"}]}]})");
  game.loadScene("Menu");
  Counter screens;
  ActionHandler::ref_UIScreens.subscribe(Listener<std::int32_t>::of<&Counter::count>(screens));
  // Loads the scene again while the listener is subscribed, which brings a second ActionHandler.
  // Only one component remains, yet the listener gets its call, because the list is static and
  // does not belong to a component.
  game.loadScene("Menu");
  game.frame();
  EXPECT_EQ(game.world->findComponents<ActionHandler>().size(), 1u);
  ActionHandler::setUIScreen(3);
  EXPECT_EQ(screens.calls, 1);
}

}  // namespace
}  // namespace quorvale
