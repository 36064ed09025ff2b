/*
 * Checks the parser that turns SVG-style path text into a Path of verbs and points, and the
 * formatter that turns it back. One table lists texts with their exact outline, another lists bad
 * texts with a part of the error message. The last two tests send paths through formatPathData and
 * back, first a fixed one, then those found among random strings from a fixed seed. RasterError is
 * the one exception the parser may throw for bad text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/raster/path_data.h"
#include "platform/raster/raster_error.h"
#include "raster_test_support.h"

namespace qv::raster {
namespace {

using Verb = Path::Verb;

struct ValidCase {
  const char* name;
  const char* text;
  // Verbs and points are separate lists: move and line take one point, quad two, cubic three and
  // close none.
  std::vector<Verb> verbs;
  std::vector<Point> points;
};

void PrintTo(const ValidCase& c, std::ostream* os) {
  *os << c.name;
}

class ValidPathData : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidPathData, ParsesToTheExpectedOutline) {
  const Path p = parsePathData(GetParam().text);
  EXPECT_EQ(p.verbs(), GetParam().verbs);
  EXPECT_EQ(p.points(), GetParam().points);
}

// Points are stored absolute even for relative commands: l0.25 0 from (0.5, 0.5) gives (0.75,
// 0.5). Extra pairs after M become lines. After Z the current point is back at the start (1, 1),
// and a drawing command there makes the parser insert a move, so l0 1 ends at (1, 2).
INSTANTIATE_TEST_SUITE_P(
    Table, ValidPathData,
    ::testing::Values(ValidCase{"empty", "  ", {}, {}},
                      ValidCase{"lines",
                                "M0 0 L1 0 L1 1 Z",
                                {Verb::move, Verb::line, Verb::line, Verb::close},
                                {{0, 0}, {1, 0}, {1, 1}}},
                      ValidCase{"implicit_lines_after_move",
                                "M 0,0 1,0 1,1",
                                {Verb::move, Verb::line, Verb::line},
                                {{0, 0}, {1, 0}, {1, 1}}},
                      ValidCase{"relative",
                                "m0.5 0.5 l0.25 0 v0.25 h-0.25 z",
                                {Verb::move, Verb::line, Verb::line, Verb::line, Verb::close},
                                {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.75f}, {0.5f, 0.75f}}},
                      ValidCase{"curves",
                                "M0 0 Q0.5 -1 1 0 C1 1, 0 1, 0 0",
                                {Verb::move, Verb::quad, Verb::cubic},
                                {{0, 0}, {0.5f, -1}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
                      ValidCase{"numbers",
                                "M+1e-1 -.5L2E0 .25",
                                {Verb::move, Verb::line},
                                {{0.1f, -0.5f}, {2, 0.25f}}},
                      ValidCase{"relative_after_close",
                                "M1 1 L2 1 Z l0 1",
                                {Verb::move, Verb::line, Verb::close, Verb::move, Verb::line},
                                {{1, 1}, {2, 1}, {1, 1}, {1, 2}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct InvalidCase {
  const char* name;
  const char* text;
  const char* message;
};

void PrintTo(const InvalidCase& c, std::ostream* os) {
  *os << c.name;
}

class InvalidPathData : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidPathData, IsRejectedWithItsPosition) {
  try {
    parsePathData(GetParam().text);
    // FAIL returns from the test body, so accepted text is reported here and does not reach the
    // catch.
    FAIL() << "accepted";
  } catch (const RasterError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().message));
  }
}

// Positions count from 1 and may lie one past the end: "M 0" has three characters, so its missing
// y is reported at 4. A number too large for the type, such as 1e999, counts as no number.
INSTANTIATE_TEST_SUITE_P(
    Table, InvalidPathData,
    ::testing::Values(InvalidCase{"no_move", "L 0 0", "at character 1: a path must start with M"},
                      InvalidCase{"missing_y", "M 0", "at character 4: expected a number"},
                      InvalidCase{"unknown", "M 0 0 X 1",
                                  "at character 7: unknown path command 'X'"},
                      InvalidCase{"number_after_z", "M0 0 L1 1 Z 2", "expected a command letter"},
                      InvalidCase{"overflow", "M 1e999 0", "expected a number"},
                      InvalidCase{"dangling", "M 0 0 L", "expected a number"},
                      InvalidCase{"junk", "M 0 0 L 1 #", "at character 11: expected a number"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(PathData, FormatParsesBackToTheSamePath) {
  const Path p =
      parsePathData("M0.1 0.2 L0.3 0.4 Q0.5 0.6 0.7 0.8 C1 0 0 1 0.333 0.667 Z M2 2 L3 3");
  // Values such as 0.1 have no exact binary form, so the formatter must write enough digits to
  // restore the same float.
  EXPECT_EQ(parsePathData(formatPathData(p)), p);
}

TEST(PathData, ArbitraryTextEitherParsesOrFailsCleanly) {
  testing::Lcg rng(3);
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    // The leading M gets past the check for a first move, so the 0 to 23 random characters reach
    // the rest of the parser.
    const std::string text = "M" + rng.bytes(rng.next() % 24, "MLHVQCZmlhvqcz0123456789.-+e ,");
    try {
      const Path p = parsePathData(text);
      EXPECT_EQ(parsePathData(formatPathData(p)), p);
      ++parsed;
    } catch (const RasterError&) {
    }
  }
  EXPECT_GT(parsed, 0);  // the generator does produce valid paths, so both branches ran
}

}  // namespace
}  // namespace qv::raster
