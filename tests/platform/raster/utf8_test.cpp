/*
 * Checks decoding and encoding of UTF-8 text. A table gives byte strings with their expected code
 * points, single tests cover the end of the input and the limits of each encoded length, and
 * random bytes go through a decode, encode and decode round trip. Invalid input becomes the
 * replacement character and does not stop the decoder.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/raster/utf8.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

struct DecodeCase {
  const char* name;
  // A std::string and not a char pointer, so that a case can hold a zero byte.
  std::string input;
  std::u32string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesExpectedCodePoints) {
  EXPECT_EQ(decodeUtf8(GetParam().input), GetParam().expected);
}

constexpr char32_t R = kReplacementChar;

// A malformed sequence gives one replacement for its bytes together, not one per byte. A truncated
// one ends before the first byte that cannot continue it, and that byte is decoded afresh: E2 82
// 7A gives a replacement and then z.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    ::testing::Values(
        DecodeCase{"empty", "", U""}, DecodeCase{"ascii", "Park 1!", U"Park 1!"},
        DecodeCase{"two_byte", "\xC3\xA9", U"\u00E9"},
        DecodeCase{"three_byte", "\xE2\x82\xAC", U"\u20AC"},
        DecodeCase{"four_byte", "\xF0\x9F\x9A\x97", U"\U0001F697"},
        DecodeCase{"largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        DecodeCase{"truncated_two", "a\xC3", std::u32string{U'a', R}},
        DecodeCase{"truncated_three_then_ascii", "\xE2\x82z", std::u32string{R, U'z'}},
        DecodeCase{"truncated_four_then_lead", "\xF0\x9F\x9A\xC3\xA9", std::u32string{R, 0xE9}},
        DecodeCase{"stray_continuation", "\x80x", std::u32string{R, U'x'}},
        DecodeCase{"overlong_two", "\xC0\xAF", std::u32string{R}},
        DecodeCase{"overlong_three", "\xE0\x80\xAF", std::u32string{R}},
        DecodeCase{"overlong_four", "\xF0\x80\x80\xAF", std::u32string{R}},
        DecodeCase{"surrogate_high", "\xED\xA0\x80", std::u32string{R}},
        DecodeCase{"surrogate_low", "\xED\xBF\xBF", std::u32string{R}},
        DecodeCase{"above_max", "\xF4\x90\x80\x80", std::u32string{R}},
        DecodeCase{"invalid_lead",
                   "a\xFF"
                   "b",
                   std::u32string{U'a', R, U'b'}},
        DecodeCase{"embedded_nul", std::string("a\0b", 3), std::u32string{U'a', 0, U'b'}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Utf8, DecodeAtEndReturnsReplacementWithoutMoving) {
  const std::string_view text = "ab";
  std::size_t pos = 2;
  EXPECT_EQ(decodeUtf8At(text, pos), kReplacementChar);
  EXPECT_EQ(pos, 2u);
  // A position past the end is pulled back to the text's length, from 7 to 2, so a caller's loop
  // can still end on it.
  pos = 7;
  EXPECT_EQ(decodeUtf8At(text, pos), kReplacementChar);
  EXPECT_EQ(pos, 2u);
}

TEST(Utf8, EncodeRoundTripsAndReplacesInvalidValues) {
  // These values straddle the points where the encoding grows: 7FF takes two bytes and 800 three,
  // 10000 takes four, and 10FFFF is the last code point.
  for (const char32_t cp : {U'A', char32_t{0xE9}, char32_t{0x7FF}, char32_t{0x800},
                            char32_t{0xFFFD}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
    EXPECT_EQ(decodeUtf8(encodeUtf8(cp)), std::u32string(1, cp)) << static_cast<int>(cp);
  }
  // D800 is a surrogate and 110000 lies one past the last code point; neither has a valid
  // encoding.
  EXPECT_EQ(encodeUtf8(0xD800), encodeUtf8(kReplacementChar));
  EXPECT_EQ(encodeUtf8(0x110000), encodeUtf8(kReplacementChar));
}

// Random bytes decode within bounds (the sanitizer build checks the reads) and whatever comes
// out is valid: encoding and decoding it again changes nothing.
TEST(Utf8, ArbitraryBytesDecodeToValidText) {
  testing::Lcg rng(7);
  for (int round = 0; round < 2000; ++round) {
    const std::string bytes = rng.bytes(rng.next() % 12);
    const std::u32string decoded = decodeUtf8(bytes);
    // Each code point uses up at least one byte, so the decoded text cannot be longer than the
    // input.
    ASSERT_LE(decoded.size(), bytes.size());
    std::string reencoded;
    for (const char32_t cp : decoded) reencoded += encodeUtf8(cp);
    ASSERT_EQ(decodeUtf8(reencoded), decoded);
  }
}

}  // namespace
}  // namespace qv::raster
