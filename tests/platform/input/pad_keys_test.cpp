/*
 * Tests how keys, gamepad buttons and axes are reduced to the driving amounts: gas, brake, left,
 * right, handbrake, boost and stick steering. A table row applies one small script to a new
 * scripted input, whose state is then passed to padAmounts and compared field by field. Small
 * helpers build the scripts and the expected amounts, so a row names little more than its control.
 * A separate test swaps in its own bindings.
 */
#include "platform/input/pad_keys.h"
#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace qv::input {
namespace {

// The script is stored as a function and runs inside the test, because the rows are built before
// any input object exists. An expected value of {} means that nothing is pressed.
struct PadCase {
  const char* what;
  std::function<void(ScriptedInput&)> apply;
  PadAmounts expected;
};

// Prints the label of the row; the stored function has no readable form of its own.
void PrintTo(const PadCase& c, std::ostream* out) {
  *out << c.what;
}

class PadAmountsTable : public ::testing::TestWithParam<PadCase> {};

// The input is new for each row, so one control cannot hide the effect of another. Comparing all
// seven fields also catches a control that presses something besides its own target, and separate
// checks name the field that differs.
TEST_P(PadAmountsTable, EachControlPressesItsPadControl) {
  ScriptedInput input;
  GetParam().apply(input);
  const PadAmounts a = padAmounts(input.state());
  const PadAmounts& e = GetParam().expected;
  EXPECT_FLOAT_EQ(a.gas, e.gas);
  EXPECT_FLOAT_EQ(a.brake, e.brake);
  EXPECT_FLOAT_EQ(a.left, e.left);
  EXPECT_FLOAT_EQ(a.right, e.right);
  EXPECT_FLOAT_EQ(a.handbrake, e.handbrake);
  EXPECT_FLOAT_EQ(a.boost, e.boost);
  EXPECT_FLOAT_EQ(a.stickSteer, e.stickSteer);
}

// Takes a pointer to member, so one helper can fill whichever control a row names. The other
// fields keep the defaults of PadAmounts: only(&PadAmounts::brake, 0.7f) expects 0.7 on the brake
// and nothing elsewhere.
PadAmounts only(float PadAmounts::*control, float amount) {
  PadAmounts a;
  a.*control = amount;
  return a;
}

// The key is captured by value because the returned function runs long after this call has ended;
// a reference to the parameter would dangle. The two helpers below do the same.
auto press(Key k) {
  return [k](ScriptedInput& in) { in.pressKey(k); };
}
auto pressButton(GamepadButton b) {
  return [b](ScriptedInput& in) { in.pressGamepadButton(b); };
}
auto moveAxis(GamepadAxis axis, float value) {
  return [axis, value](ScriptedInput& in) { in.setGamepadAxis(axis, value); };
}

// Keys and buttons count as a full 1, while a trigger passes its own amount through. The left
// stick goes to stickSteer with its sign, so -0.6 does not show up as 0.6 on left. The rows
// expecting {} fix which controls stay unbound by default: the right stick and the right shift
// key.
INSTANTIATE_TEST_SUITE_P(Table, PadAmountsTable,
                         ::
                             testing::Values(PadCase{"nothing", [](ScriptedInput&) {}, {}},
                                             PadCase{"Up", press(Key::Up),
                                                     only(&PadAmounts::gas, 1)},
                                             PadCase{"W", press(Key::W), only(&PadAmounts::gas, 1)},
                                             PadCase{"right trigger",
                                                     moveAxis(GamepadAxis::RightTrigger, 0.4f),
                                                     only(&PadAmounts::gas, 0.4f)},
                                             PadCase{"gamepad A", pressButton(GamepadButton::A),
                                                     only(&PadAmounts::gas, 1)},
                                             PadCase{"Down", press(Key::Down),
                                                     only(&PadAmounts::brake, 1)},
                                             PadCase{"S", press(Key::S),
                                                     only(&PadAmounts::brake, 1)},
                                             PadCase{"left trigger",
                                                     moveAxis(GamepadAxis::LeftTrigger, 0.7f),
                                                     only(&PadAmounts::brake, 0.7f)},
                                             PadCase{"gamepad B", pressButton(GamepadButton::B),
                                                     only(&PadAmounts::brake, 1)},
                                             PadCase{"Left", press(Key::Left),
                                                     only(&PadAmounts::left, 1)},
                                             PadCase{"keyboard A", press(Key::A),
                                                     only(&PadAmounts::left, 1)},
                                             PadCase{"d-pad left",
                                                     pressButton(GamepadButton::DpadLeft),
                                                     only(&PadAmounts::left, 1)},
                                             PadCase{"Right", press(Key::Right),
                                                     only(&PadAmounts::right, 1)},
                                             PadCase{"D", press(Key::D),
                                                     only(&PadAmounts::right, 1)},
                                             PadCase{"d-pad right",
                                                     pressButton(GamepadButton::DpadRight),
                                                     only(&PadAmounts::right, 1)},
                                             PadCase{"Space", press(Key::Space),
                                                     only(&PadAmounts::handbrake, 1)},
                                             PadCase{"gamepad X", pressButton(GamepadButton::X),
                                                     only(&PadAmounts::handbrake, 1)},
                                             PadCase{"LeftShift", press(Key::LeftShift),
                                                     only(&PadAmounts::boost, 1)},
                                             PadCase{"gamepad Y", pressButton(GamepadButton::Y),
                                                     only(&PadAmounts::boost, 1)},
                                             PadCase{"left stick",
                                                     moveAxis(GamepadAxis::LeftX, -0.6f),
                                                     only(&PadAmounts::stickSteer, -0.6f)},
                                             PadCase{
                                                 "right stick steers nothing", moveAxis(GamepadAxis::RightX, 0.9f), {}},
                                             PadCase{"RightShift boosts nothing",
                                                     press(Key::RightShift),
                                                     {}},
                                             PadCase{"trigger under a held key",
                                                     [](ScriptedInput& in) {
                                                       // The half-pulled trigger must neither weaken the
                                                       // key nor add to it: 0.3 together with a held W
                                                       // gives 1, not 0.3 or 1.3.
                                                       in.setGamepadAxis(GamepadAxis::RightTrigger,
                                                                         0.3f);
                                                       in.pressKey(Key::W);
                                                     },
                                                     only(&PadAmounts::gas, 1)}));

TEST(PadAmounts, OwnBindingsAreRead) {
  PadKeys keys;
  // Assigning gas replaces its whole binding, so the default W, Up and A button no longer press
  // it. A stick axis may stand in as the trigger.
  keys.gas = {.keys = {Key::Return}, .buttons = {}, .trigger = GamepadAxis::LeftY};
  keys.steeringAxis = GamepadAxis::RightX;
  ScriptedInput input;
  // W is held through the rest of the test as a control: if the default gas keys were still read,
  // gas would be 1 instead of 0.25.
  input.pressKey(Key::W);
  input.setGamepadAxis(GamepadAxis::LeftY, 0.25f);
  input.setGamepadAxis(GamepadAxis::RightX, 0.5f);
  PadAmounts expected = only(&PadAmounts::gas, 0.25f);
  // Steering now follows the right stick, and its amount still arrives in stickSteer, whichever
  // axis is bound.
  expected.stickSteer = 0.5f;
  EXPECT_EQ(padAmounts(input.state(), keys), expected);
  input.setGamepadAxis(GamepadAxis::LeftY, -1.0f);  // only the forward half presses
  // The key must win over an axis pulled fully back; adding the two would give 0.
  input.pressKey(Key::Return);
  EXPECT_EQ(padAmounts(input.state(), keys).gas, 1.0f);
  // With Return up, the axis at -1 is all that remains of the binding, and it must give 0 and not
  // a negative gas. W is still down and still has no effect.
  input.releaseKey(Key::Return);
  EXPECT_EQ(padAmounts(input.state(), keys).gas, 0.0f);
}

}  // namespace
}  // namespace qv::input
