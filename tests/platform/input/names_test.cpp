/*
 * Tests that the names of keys, gamepad buttons and gamepad axes turn back into the values they
 * came from. Loops over the enum counts carry each value to its name and back, so a newly added
 * enumerator is covered without touching the test. Tables and single checks add the spellings
 * accepted beyond the exact name, and the texts that must be refused.
 */
#include "platform/input/gamepad.h"
#include "platform/input/key.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qv::input {
namespace {

TEST(KeyNames, EveryKeyHasOneNameThatReadsBack) {
  std::set<std::string> seen;
  // Casting the index relies on the enumerators being numbered from 0 without gaps, with Count
  // last.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    const std::string name{keyName(key)};
    // An enumerator added without a name stops the test here, and the printed index tells which
    // one it is.
    ASSERT_FALSE(name.empty()) << i;
    // Insertion reports false for a name already in the set. Two keys sharing a name could not
    // both be read back.
    EXPECT_TRUE(seen.insert(name).second) << "name used twice: " << name;
    EXPECT_EQ(keyFromName(name), key) << name;
  }
  // Count is a number of keys and not a key, so it has an empty name, and the table below refuses
  // the text "Count" as well.
  EXPECT_EQ(keyName(Key::Count), "");
}

// Letter case is ignored, and "ESC" and "enter" are accepted as second names. Otherwise the whole
// text has to match: a leading space, a space inside, a doubled letter or a shift without its side
// gives nullopt.
TEST(KeyNames, TextTable) {
  struct Case {
    const char* text;
    std::optional<Key> key;
  };
  for (const Case& c : {Case{"Escape", Key::Escape},
                        Case{"escape", Key::Escape},
                        Case{"ESC", Key::Escape},
                        Case{"LeftShift", Key::LeftShift},
                        Case{"leftshift", Key::LeftShift},
                        Case{"RIGHTSHIFT", Key::RightShift},
                        Case{"Return", Key::Return},
                        Case{"enter", Key::Return},
                        Case{"Space", Key::Space},
                        Case{"Up", Key::Up},
                        Case{"Down", Key::Down},
                        Case{"Left", Key::Left},
                        Case{"Right", Key::Right},
                        Case{"Tab", Key::Tab},
                        Case{"f11", Key::F11},
                        Case{"A", Key::A},
                        Case{"z", Key::Z},
                        Case{"0", Key::Digit0},
                        Case{"9", Key::Digit9},
                        Case{"AndroidBack", Key::AndroidBack},
                        Case{"", std::nullopt},
                        Case{"Shift", std::nullopt},
                        Case{"Left Shift", std::nullopt},
                        Case{" A", std::nullopt},
                        Case{"AA", std::nullopt},
                        Case{"10", std::nullopt},
                        Case{"F12", std::nullopt},
                        Case{"Count", std::nullopt}}) {
    EXPECT_EQ(keyFromName(c.text), c.key) << '"' << c.text << '"';
  }
}

TEST(GamepadNames, ButtonsAndAxesReadBackAndUnknownsAreRefused) {
  // Reading a name back to its own value also rules out duplicates here, since one name cannot
  // return two different buttons.
  for (std::size_t i = 0; i < kGamepadButtonCount; ++i) {
    const auto button = static_cast<GamepadButton>(i);
    EXPECT_EQ(gamepadButtonFromName(gamepadButtonName(button)), button) << i;
  }
  for (std::size_t i = 0; i < kGamepadAxisCount; ++i) {
    const auto axis = static_cast<GamepadAxis>(i);
    EXPECT_EQ(gamepadAxisFromName(gamepadAxisName(axis)), axis) << i;
  }
  EXPECT_EQ(gamepadButtonFromName("dpadleft"), GamepadButton::DpadLeft);
  EXPECT_EQ(gamepadAxisFromName("RIGHTTRIGGER"), GamepadAxis::RightTrigger);
  EXPECT_EQ(gamepadButtonFromName("Z"), std::nullopt);
  EXPECT_EQ(gamepadAxisFromName("LeftZ"), std::nullopt);
}

}  // namespace
}  // namespace qv::input
