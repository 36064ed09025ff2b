/*
 * Checks how the one Game_Controller is created, found and kept. Instance() makes it on a holder
 * node that survives scene loads, unless a scene or a test has already created one, in which case
 * the latest counts. Of the fixture's scenes only Brings carries a controller, on a node that goes
 * away with the scene, and this difference decides what the tests find after the next load. The
 * last test advances time frame by frame to follow a sequence and its callback.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "core/singleton_manager.h"
#include "core/support/game_world.h"
#include "platform/time/sequence.h"

namespace quorvale {
namespace {

using testing::GameWorld;

// Looks at root nodes only and leaves out one that is already being destroyed, so the result is
// the number of live holders.
int holdersIn(const qv::scene::World& world) {
  int count = 0;
  for (const auto& root : world.roots()) {
    if (root->name() == SingletonManager::kHolderName && !root->destroying()) ++count;
  }
  return count;
}

class SingletonTest : public ::testing::Test {
 protected:
  SingletonTest() {
    game.writeScene("Menu", R"({"nodes": [{"name": "Canvas"}]})");
    game.writeScene("City", R"({"nodes": [{"name": "Road"}]})");
    game.writeScene("Brings", R"({"nodes": [{"name": "Own", "components": [
        {"type": "Game_Controller", "selected_Mission": 4}]}]})");
  }
  GameWorld game;
};

TEST_F(SingletonTest, OneControllerOnOneHolderKeepsTheSelectionAcrossLoads) {
  game.loadScene("Menu");
  Game_Controller& first = Game_Controller::Instance();
  EXPECT_EQ(first.selected_Mission, 1);
  EXPECT_EQ(first.selected_Level, 0);
  EXPECT_EQ(first.selected_vechicle, 1) << "before the garage, the second vehicle is selected";
  first.selected_Mission = 3;
  first.selected_Level = 5;
  first.selected_vechicle = 0;

  game.loadScene("City");
  game.frame();
  Game_Controller& second = Game_Controller::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(holdersIn(*game.world), 1);
  EXPECT_EQ(&second.node(), game.world->find("/-SingletonManager"));
  EXPECT_TRUE(second.node().survivesLoads());
  EXPECT_EQ(second.selected_Mission, 3);
  EXPECT_EQ(second.selected_Level, 5);
  EXPECT_EQ(second.selected_vechicle, 0);
}

TEST_F(SingletonTest, TheMostRecentlyCreatedControllerIsTheInstance) {
  game.loadScene("Menu");
  Game_Controller& onHolder = Game_Controller::Instance();
  game.loadScene("Brings");
  Game_Controller& fromScene = Game_Controller::Instance();
  EXPECT_NE(&fromScene, &onHolder);
  EXPECT_EQ(&fromScene.node(), game.world->find("/Own"));
  EXPECT_EQ(fromScene.selected_Mission, 4);

  // Adding the component is enough to replace the instance, even though an earlier controller is
  // still alive.
  Game_Controller& added = game.world->createNode("Later").addComponent<Game_Controller>();
  EXPECT_EQ(&Game_Controller::Instance(), &added);
}

TEST_F(SingletonTest, ADestroyedInstanceStillCountsAndIsNotReplaced) {
  game.loadScene("Brings");
  (void)Game_Controller::Instance();
  game.loadScene("Menu");  // the scene's controller goes with its scene
  // Uses try and catch instead of EXPECT_THROW because the message is checked too: it must name
  // the type and the node's path.
  try {
    (void)Game_Controller::Instance();
    FAIL() << "a destroyed controller was handed out as if alive";
  } catch (const qv::scene::DeadReferenceError& e) {
    EXPECT_NE(std::string(e.what()).find("Game_Controller on /Own"), std::string::npos) << e.what();
  }
  EXPECT_EQ(holdersIn(*game.world), 0) << "no new controller (nor its holder) was made";
}

TEST_F(SingletonTest, ADestroyedHolderIsMadeAgain) {
  qv::scene::Node& holder = SingletonManager::holder();
  EXPECT_EQ(&SingletonManager::holder(), &holder);
  holder.destroy();
  game.world->flushDestroyed();
  qv::scene::Node& again = SingletonManager::holder();
  EXPECT_EQ(again.name(), "-SingletonManager");
  EXPECT_TRUE(again.survivesLoads());
  EXPECT_EQ(holdersIn(*game.world), 1);
}

TEST(SingletonWithoutWorld, AskingForTheInstanceIsAClearError) {
  resetProcessStatics();
  // Guards the premise of the test: with a world still current, Instance() could create a
  // controller instead of throwing.
  ASSERT_EQ(qv::scene::World::current(), nullptr);
  EXPECT_THROW((void)Game_Controller::Instance(), std::logic_error);
  resetProcessStatics();
}

// `steps` is held by reference across the wait, so the caller's variable must outlive the
// sequence.
qv::time::Sequence waitThenCount(int& steps) {
  co_await qv::time::wait(0.5f);
  ++steps;
}

TEST_F(SingletonTest, SequenceThenCallsBackOnceAfterTheSequenceEnds) {
  int steps = 0;
  int callbacks = 0;
  Game_Controller::StartSequenceThen(waitThenCount(steps), [&] {
    EXPECT_EQ(steps, 1) << "the callback comes after the sequence";
    ++callbacks;
  });
  // 10 frames of 0.02 s make 0.2 s, short of the 0.5 s wait. The 30 frames after them bring the
  // total to 0.8 s, well past it, and a callback that repeated would push the count above 1.
  game.frames(10, 0.02f);
  EXPECT_EQ(callbacks, 0);
  game.frames(30, 0.02f);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(callbacks, 1);
}

}  // namespace
}  // namespace quorvale
