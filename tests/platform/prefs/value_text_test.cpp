/*
 * Checks the conversions between text and numbers with tables of cases. The parsers return either
 * a number or an error message in a variant, so the tests ask for the number first and read the
 * message only when there is none. Float text is checked in both directions: it must match the
 * expected text and also parse back to the same bits.
 */
#include "platform/prefs/value_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace qv::prefs {
namespace {

TEST(ParseInt32, AcceptsWholeNumbersInRangeOnly) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // The range cases sit right at the edges: 2147483647 is accepted and 2147483648 is not. "++5"
  // and "+-5" catch a parser that drops a leading plus and then lets the rest bring its own sign.
  const Case cases[] = {
      {"0", 0},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"+7", 7},
      {"007", 7},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"++5", std::nullopt},
      {"+-5", std::nullopt},
      {"5.0", std::nullopt},
      {"1e3", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"0x10", std::nullopt},
      {"gold", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parseInt32(c.text);
    const auto* value = std::get_if<std::int32_t>(&parsed);
    if (c.expected) {
      // The streamed text is evaluated only when the assertion fails. With a number in the
      // variant, std::get for the string would throw.
      ASSERT_NE(value, nullptr) << c.text << ": " << std::get<std::string>(parsed);
      EXPECT_EQ(*value, *c.expected) << c.text;
    } else {
      EXPECT_EQ(value, nullptr) << c.text << " was accepted";
      // EXPECT_EQ does not stop the test, so this guard keeps std::get from throwing after a
      // wrongly accepted text.
      if (value == nullptr) {
        // The message must quote the refused text. For the empty text find returns 0, so any
        // message passes.
        EXPECT_NE(std::get<std::string>(parsed).find(c.text), std::string::npos);
      }
    }
  }
}

TEST(ParseFloat32, AcceptsFiniteNumbersThatFitAFloat) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  // 1e39 is above the largest float, about 3.4e38, and 1e-50 is below the smallest subnormal,
  // about 1.4e-45. The small one must be refused, not rounded to 0.
  const Case cases[] = {
      {"0.5", 0.5f},          {"-3", -3.f},
      {"+2.5", 2.5f},         {".5", 0.5f},
      {"1e-3", 0.001f},       {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-40", 1e-40f},  // subnormal but representable
      {"-0", -0.f},           {"nan", std::nullopt},
      {"inf", std::nullopt},  {"-inf", std::nullopt},
      {"1e39", std::nullopt}, {"1e-50", std::nullopt},
      {"", std::nullopt},     {"0x1p3", std::nullopt},
      {"1.5f", std::nullopt}, {"1,5", std::nullopt},
      {" 1", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parseFloat32(c.text);
    const auto* value = std::get_if<float>(&parsed);
    if (c.expected) {
      ASSERT_NE(value, nullptr) << c.text << ": " << std::get<std::string>(parsed);
      // Compared as bits, because == would accept 0.f where -0.f is expected.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*value), std::bit_cast<std::uint32_t>(*c.expected))
          << c.text;
    } else {
      EXPECT_EQ(value, nullptr) << c.text << " was accepted";
    }
  }
}

TEST(FloatText, IsShortestTextThatReadsBackToTheSameBits) {
  struct Case {
    float value;
    const char* expected;
  };
  // One third needs all eight digits, since 0.3333333 reads back as a neighbouring float. One
  // digit is enough for the smallest subnormal, because 1e-45 rounds to it.
  const Case cases[] = {
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {1.f / 3.f, "0.33333334"},
      {-0.f, "-0"},
      {16777216.f, "16777216"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const Case& c : cases) {
    const std::string text = floatText(c.value);
    EXPECT_EQ(text, c.expected);
    const auto back = parseFloat32(text);
    ASSERT_TRUE(std::holds_alternative<float>(back)) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(back)),
              std::bit_cast<std::uint32_t>(c.value))
        << text;
  }
}

}  // namespace
}  // namespace qv::prefs
