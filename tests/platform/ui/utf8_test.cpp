#include <gtest/gtest.h>

#include "platform/ui/utf8.h"

namespace qv::ui {
namespace {

TEST(Utf8, MalformedSequencesAreReplaced) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // two-byte letters
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},        // three bytes
      {"\xF0\x9F\x9A\x97", "\xF0\x9F\x9A\x97"},    // four bytes
      {"a\x80"
       "b",
       "a" + r + "b"},     // stray continuation
      {"a\xC3", "a" + r},  // cut short at the end
      {"\xE2\x82"
       "x",
       r + "x"},                                               // cut short mid-text
      {"\xC0\xAF", r},                                         // overlong '/'
      {"\xED\xA0\x80", r},                                     // a surrogate half
      {"\xF4\x90\x80\x80", r},                                 // beyond U+10FFFF
      {"\xFF\xFE", r + r},                                     // never valid
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},  // NUL is a character
  };
  for (const auto& [given, expected] : cases) {
    EXPECT_EQ(sanitizeUtf8(given), expected) << ::testing::PrintToString(given);
  }
}

}  // namespace
}  // namespace qv::ui
