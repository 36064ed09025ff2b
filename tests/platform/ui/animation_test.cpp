/*
 * Loads a canvas holding one animated star, advances the world in fixed time steps and reads the
 * star back from the draw list, or asks the UI what lies under a point. A UiAnimation is expected
 * to change only the drawing and the hits, while the layout rect stays at rest. Its state grows
 * with elapsed frame time, so a test has to load first, then run frames, then draw.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/ui/ui_animation.h"
#include "ui_fixture.h"

namespace qv::ui::testing {
namespace {

class Animations : public UiTest {
 protected:
  // The argument is one component object in JSON, placed after the star's Image. The child is
  // anchored and pivoted at the star's top-left corner with no offset, so it also rests at 900,
  // 400.
  void loadAnimated(const std::string& animation) {
    load(std::string(R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Star", "components": [)") +
         placedAt(900, 400, 200, 100) + R"(, {"type": "Image"}, )" + animation + R"(],
        "children": [{"name": "Child", "components": [{"type": "RectTransform",
          "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [20, 20]},
          {"type": "Image"}]}]}]}]})");
  }
  // Draws anew on each call. It throws instead of using ASSERT_NE because that macro returns from
  // the function and so needs a void one. Copy the result to keep its values past the next draw.
  const RectItem& starItem() {
    const auto* item = itemOf<RectItem>(draw(), node("/Canvas/Star"));
    if (!item) throw std::runtime_error("the star is not drawn");
    return *item;
  }
  void runFrames(int count, float seconds) {
    for (int i = 0; i < count; ++i) world.frame(seconds);
  }
};

struct AnimationCase {
  const char* animation;
  Rect rect;  // after a quarter of a second
  float rotation;
  float animationScale;  // the part of the size the animation adds
};

TEST_F(Animations, PulseBobAndSpinMoveTheDrawingWhileEnabled) {
  const Rect rest{900, 400, 200, 100};
  const AnimationCase cases[] = {
      // A quarter cycle: sin = 1, so the full amplitude, about the pivot (the top-left here).
      {R"({"type": "UiAnimation", "kind": "pulse", "speed": 1, "amplitude": 0.2})",
       {900, 400, 240, 120},
       0.0f,
       1.2f},
      {R"({"type": "UiAnimation", "kind": "bob", "speed": 1, "amplitude": 15})",
       {900, 415, 200, 100},
       0.0f,
       1.0f},
      // Half a turn a second for a quarter second: an eighth of a turn clockwise.
      {R"({"type": "UiAnimation", "kind": "spin", "speed": 0.5})", rest,
       std::numbers::pi_v<float> / 4.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.animation);
    world.unloadSceneNodes();
    loadAnimated(c.animation);
    EXPECT_EQ(starItem().rect, rest);
    // Five frames of 0.05 s make 0.25 s. At speed 1 the sine is at its peak, so the pulse gives
    // 200 * 1.2 = 240 wide and the bob gives y = 400 + 15, as y grows downwards.
    runFrames(5, 0.05f);
    const RectItem moved = starItem();
    EXPECT_NEAR(moved.rect.x, c.rect.x, 1e-2f);
    EXPECT_NEAR(moved.rect.y, c.rect.y, 1e-2f);
    EXPECT_NEAR(moved.rect.width, c.rect.width, 1e-2f);
    EXPECT_NEAR(moved.rect.height, c.rect.height, 1e-2f);
    EXPECT_NEAR(moved.rotation, c.rotation, 1e-4f);
    EXPECT_NEAR(moved.animationScale.x, c.animationScale, 1e-4f);
    EXPECT_NEAR(moved.animationScale.y, c.animationScale, 1e-4f);
    // Layout does not move: only the drawing does.
    EXPECT_EQ(ui.screenRect(node("/Canvas/Star")), rest);

    component<UiAnimation>("/Canvas/Star").setEnabled(false);
    // No frame runs between disabling and this draw, so the return to rest has to show at once.
    const RectItem stopped = starItem();
    EXPECT_EQ(stopped.rect, rest);
    EXPECT_EQ(stopped.rotation, 0.0f);
    EXPECT_EQ(stopped.animationScale, glm::vec2(1.0f));
    runFrames(3, 0.05f);
    EXPECT_EQ(starItem().rect, rest);
  }
}

TEST_F(Animations, ChildrenAndHitsFollowTheAnimatedNode) {
  loadAnimated(R"({"type": "UiAnimation", "kind": "bob", "speed": 1, "amplitude": 50})");
  runFrames(5, 0.05f);  // 50 down
  const auto* child = itemOf<RectItem>(draw(), node("/Canvas/Star/Child"));
  ASSERT_NE(child, nullptr);
  EXPECT_NEAR(child->rect.y, 450.0f, 1e-2f);
  // At rest the star spans y 400 to 500, now 450 to 550. The first point lies only in the old span
  // and the second only in the new one; x = 1000 keeps both clear of the child.
  EXPECT_EQ(ui.topmostAt({1000, 420}), nullptr);  // the star has moved away from there
  EXPECT_EQ(ui.topmostAt({1000, 520}), &node("/Canvas/Star"));
}

// A pulse's share of the size reaches the children too, and a node's own scale is not part of
// it (that is its size at rest).
TEST_F(Animations, ChildrenCarryThePulseButNotTheNodeScale) {
  loadAnimated(R"({"type": "UiAnimation", "kind": "pulse", "speed": 1, "amplitude": 0.2})");
  node("/Canvas/Star/Child").setLocalScale({2.0f, 2.0f, 1.0f});
  runFrames(5, 0.05f);
  const auto* child = itemOf<RectItem>(draw(), node("/Canvas/Star/Child"));
  ASSERT_NE(child, nullptr);
  EXPECT_NEAR(child->rect.width, 20.0f * 2.0f * 1.2f, 1e-2f);
  EXPECT_NEAR(child->animationScale.x, 1.2f, 1e-4f);
  EXPECT_NEAR(child->animationScale.y, 1.2f, 1e-4f);
}

TEST_F(Animations, UnscaledTimeKeepsMenusMovingWhilePaused) {
  struct Case {
    const char* useUnscaledTime;
    bool moves;
  };
  for (const Case& c : {Case{"true", true}, Case{"false", false}}) {
    SCOPED_TRACE(c.useUnscaledTime);
    world.unloadSceneNodes();
    loadAnimated(std::string(R"({"type": "UiAnimation", "kind": "pulse", "amplitude": 0.2,
      "useUnscaledTime": )") +
                 c.useUnscaledTime + "}");
    // A time scale of zero stops scaled time while frames keep arriving, so only the animation on
    // unscaled time may change the width from 200.
    world.time().setTimeScale(0.0f);
    runFrames(5, 0.05f);
    EXPECT_EQ(starItem().rect.width != 200.0f, c.moves);
    world.time().setTimeScale(1.0f);
  }
}

TEST_F(Animations, EnablingAgainStartsAtRest) {
  loadAnimated(R"({"type": "UiAnimation", "kind": "spin", "speed": 0.1})");
  auto& spin = component<UiAnimation>("/Canvas/Star");
  // At 0.1 turns a second, 0.4 s leaves the star 0.04 of a turn round, so a missing reset would
  // show in the rotation below.
  runFrames(4, 0.1f);
  EXPECT_GT(spin.elapsed(), 0.0);
  spin.setEnabled(false);
  spin.setEnabled(true);
  EXPECT_EQ(spin.elapsed(), 0.0);
  EXPECT_EQ(starItem().rotation, 0.0f);
}

}  // namespace
}  // namespace qv::ui::testing
