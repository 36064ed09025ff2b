/*
 * Translates keys to and from text by way of one table, with two extra spellings accepted on input
 * only.
 */
#include "platform/input/key.h"

#include "platform/input/name_table.h"

namespace qv::input {
namespace {

// Entries follow the order of Key, digits included, so a key inserted in the enum needs its name
// at the same position here.
constexpr std::array<std::string_view, kKeyCount> kNames{
    "Escape", "Up", "Down", "Left", "Right", "Space", "LeftShift", "RightShift", "Return", "Tab",
    "F11",    "A",  "B",    "C",    "D",     "E",     "F",         "G",          "H",      "I",
    "J",      "K",  "L",    "M",    "N",     "O",     "P",         "Q",          "R",      "S",
    "T",      "U",  "V",    "W",    "X",     "Y",     "Z",         "0",          "1",      "2",
    "3",      "4",  "5",    "6",    "7",     "8",     "9",         "AndroidBack"};

}  // namespace

std::string_view keyName(Key key) {
  return detail::nameOf(kNames, key);
}

std::optional<Key> keyFromName(std::string_view name) {
  // Aliases are checked outside the table, so keyName() still returns "Escape" and "Return".
  if (detail::sameIgnoringCase(name, "Esc")) return Key::Escape;
  if (detail::sameIgnoringCase(name, "Enter")) return Key::Return;
  return detail::findByName<Key>(kNames, name);
}

}  // namespace qv::input
