// Frame edges as the game sees them through Input, fed by the scripted backend.

#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::input {
namespace {

// Tests write through the scripted backend and read through the const interface, so the checks see
// what game code would see. GoogleTest builds a new fixture for each test, so no key or pointer
// carries over.
class FrameEdges : public ::testing::Test {
 protected:
  ScriptedInput input;
  const Input& game() const { return input; }
};

TEST_F(FrameEdges, PressedOnlyInTheFrameOfThePressHeldUntilReleased) {
  input.beginFrame();
  input.pressKey(Key::Space);
  EXPECT_TRUE(game().keyPressed(Key::Space));
  EXPECT_TRUE(game().keyHeld(Key::Space));
  EXPECT_FALSE(game().keyReleased(Key::Space));

  input.beginFrame();
  // This press arrives in a later frame than the first, so a pressed edge here could come from the
  // repeat alone.
  input.pressKey(Key::Space);  // a repeat while held is not a new press
  EXPECT_FALSE(game().keyPressed(Key::Space));
  EXPECT_TRUE(game().keyHeld(Key::Space));

  input.beginFrame();
  input.releaseKey(Key::Space);
  EXPECT_FALSE(game().keyHeld(Key::Space));
  EXPECT_TRUE(game().keyReleased(Key::Space));

  input.beginFrame();
  EXPECT_FALSE(game().keyReleased(Key::Space));
  input.releaseKey(Key::Space);  // not held: nothing to release
  EXPECT_FALSE(game().keyReleased(Key::Space));
  EXPECT_FALSE(game().keyHeld(Key::W));
}

TEST_F(FrameEdges, ATapWithinOneFrameStillShowsItsPress) {
  input.beginFrame();
  // Press and release are kept as separate edges: after both calls the key is no longer held, yet
  // both edges stay readable until the next frame. Game code that looked at the held state alone
  // would miss such a tap.
  input.pressKey(Key::Return);
  input.releaseKey(Key::Return);
  EXPECT_TRUE(game().keyPressed(Key::Return));
  EXPECT_TRUE(game().keyReleased(Key::Return));
  EXPECT_FALSE(game().keyHeld(Key::Return));
  input.beginFrame();
  EXPECT_FALSE(game().keyPressed(Key::Return));
}

TEST_F(FrameEdges, BackKeyHeldOverThreeFrames) {
  for (const Key back : {Key::Escape, Key::AndroidBack}) {
    input.beginFrame();
    input.pressKey(back);
    EXPECT_TRUE(game().backKeyPressed());
    // The first pass still reads the frame of the press. Each pass then starts another frame, so
    // after the loop the key has been held through three frame starts and its pressed edge must be
    // gone.
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_TRUE(game().backKeyHeld()) << keyName(back) << " frame " << frame;
      input.beginFrame();
    }
    EXPECT_FALSE(game().backKeyPressed());
    input.releaseKey(back);
    EXPECT_FALSE(game().backKeyHeld());
  }
  // Both back keys are up by now, so a held back key here could come from Return alone, which must
  // not count as one.
  input.pressKey(Key::Return);
  EXPECT_FALSE(game().backKeyHeld());
}

TEST_F(FrameEdges, PointersGoDownMoveAndLeaveTheFrameAfterLifting) {
  input.beginFrame();
  input.pointerDown(kMousePointer, {10, 20});
  input.pointerDown(3, {100, 200});
  ASSERT_EQ(game().pointers().size(), 2u);
  const Pointer* mouse = game().pointer(kMousePointer);
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(mouse->kind, PointerKind::Mouse);
  EXPECT_TRUE(mouse->wentDown && mouse->held && !mouse->wentUp);
  EXPECT_EQ(game().pointer(3)->kind, PointerKind::Touch);

  input.beginFrame();
  input.pointerMove(3, {110, 190});
  // Moves within a frame add up: (10, -10) and then (5, -5) give a delta of (15, -15), measured
  // from where the finger was when the frame began.
  input.pointerMove(3, {115, 185});
  const Pointer* finger = game().pointer(3);
  ASSERT_NE(finger, nullptr);
  EXPECT_FALSE(finger->wentDown);
  EXPECT_EQ(finger->position, glm::vec2(115, 185));
  EXPECT_EQ(finger->delta, glm::vec2(15, -15));

  // With no move in this frame the delta must fall back to zero; a stale one would keep dragging
  // whatever follows the finger.
  input.beginFrame();
  EXPECT_EQ(game().pointer(3)->delta, glm::vec2(0, 0));
  // A lifted pointer stays in the list for the rest of the frame so the game can read its last
  // position and its edge. The next beginFrame drops it, while the mouse, still down, remains.
  input.pointerUp(3);
  EXPECT_TRUE(game().pointer(3)->wentUp);
  EXPECT_FALSE(game().pointer(3)->held);
  input.pointerMove(3, {0, 0});  // a lifted pointer does not move
  EXPECT_EQ(game().pointer(3)->position, glm::vec2(115, 185));

  input.beginFrame();
  EXPECT_EQ(game().pointer(3), nullptr);
  EXPECT_NE(game().pointer(kMousePointer), nullptr);
  EXPECT_EQ(game().pointer(7), nullptr);
  EXPECT_EQ(game().mousePosition(), glm::vec2(10, 20));
}

TEST_F(FrameEdges, LiftedAndTouchedAgainInOneFrameKeepsBothEdges) {
  // The touch starts before beginFrame so that its own down edge is cleared. The down edge checked
  // below can then come from the second touch alone.
  input.pointerDown(1, {5, 5});
  input.beginFrame();
  input.pointerUp(1);
  input.pointerDown(1, {8, 9});
  // The second touch reuses the entry of the same id instead of adding another, so a lookup by id
  // stays unambiguous.
  ASSERT_EQ(game().pointers().size(), 1u);
  const Pointer& p = game().pointers()[0];
  EXPECT_TRUE(p.wentUp && p.wentDown && p.held);
  EXPECT_EQ(p.position, glm::vec2(8, 9));
}

TEST_F(FrameEdges, GamepadButtonsHaveTheSameEdges) {
  input.beginFrame();
  // Nothing connects the gamepad beforehand; the scripted press is enough to make it count as
  // connected.
  input.pressGamepadButton(GamepadButton::Start);
  EXPECT_TRUE(game().gamepad().connected);
  EXPECT_TRUE(game().gamepad().buttonPressed(GamepadButton::Start));
  input.beginFrame();
  EXPECT_FALSE(game().gamepad().buttonPressed(GamepadButton::Start));
  EXPECT_TRUE(game().gamepad().buttonHeld(GamepadButton::Start));
  // The trigger is set before the disconnect so that the zero read afterwards shows a reset and
  // not an untouched axis.
  input.setGamepadAxis(GamepadAxis::LeftTrigger, 0.5f);
  input.disconnectGamepad();
  EXPECT_FALSE(game().gamepad().connected);
  EXPECT_TRUE(game().gamepad().buttonReleased(GamepadButton::Start));
  EXPECT_EQ(game().gamepad().leftTrigger(), 0.0f);
}

TEST_F(FrameEdges, ScriptedValuesAreClampedToTheirRanges) {
  // Stick axes run from -1 to 1 and triggers from 0 to 1, so -3 becomes -1 on the stick while -0.5
  // becomes 0 on the trigger.
  input.setGamepadAxis(GamepadAxis::LeftX, -3.0f);
  input.setGamepadAxis(GamepadAxis::RightTrigger, -0.5f);
  input.setGamepadAxis(GamepadAxis::LeftY, 0.05f);  // no deadzone on scripted values
  EXPECT_EQ(game().gamepad().leftStick(), glm::vec2(-1.0f, 0.05f));
  EXPECT_EQ(game().gamepad().rightTrigger(), 0.0f);
  EXPECT_EQ(game().acceleration(), kRestingAcceleration);
  // A tilt of 2 is limited to 1, which puts the whole unit of gravity on x and leaves nothing on
  // z.
  input.setTilt(2.0f);
  EXPECT_EQ(game().acceleration(), glm::vec3(1, 0, 0));
  // A reading that is not a number is dropped and the last good one stays, since NaN would spread
  // through later arithmetic.
  input.setAcceleration({NAN, 0, 0});
  EXPECT_EQ(game().acceleration(), glm::vec3(1, 0, 0));
}

}  // namespace
}  // namespace qv::input
