// The plan reader: a good plan comes back with its values; each kind of bad plan is refused
// with a message that names the place and the problem.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "levelgen/plan_reader.h"

namespace qv::levelgen {
namespace {

// One level, valid; the cases below break one thing each.
std::string planWith(const std::string& levelPart, const std::string& head = "") {
  // `head` lands between "area" and "levels", so a non-empty one must bring its own trailing
  // comma, as `"statusHud": true, ` does; left empty, the JSON is still well formed.
  return R"({"mission": 1, "scene": "Mission1", "area": "downtown", )" + head + R"("levels": [)" +
         levelPart + "]}";
}

// The bad cases find their targets in this text by exact match, spaces included, and change the
// first hit. A new field placed earlier that repeats a searched piece, such as `"heading": 90` or
// `"at": [5, 5]`, would move the damage to another place and the expected path would no longer
// fit.
const std::string kLevel = R"({"level": 1, "title": "t",
  "start": {"at": [1, 2], "heading": 90},
  "bay": {"at": [10, 20], "heading": 180, "elevation": 2.4, "size": [3, 6]},
  "pieces": [{"kind": "cone", "at": [5, 5]},
             {"kind": "carRow", "at": [0, 0], "heading": 0, "pattern": "c.c", "seed": 3}],
  "route": [{"at": [5, 2], "kmh": 12}, {"at": [10, 20], "kmh": 4, "reverse": true}]})";

TEST(PlanReader, ReadsEveryField) {
  auto read = parsePlan(planWith(kLevel, R"("statusHud": true, )"), "p.json");
  // The streamed text is evaluated only when the assertion fails, so `std::get<PlanErrors>` does
  // not throw on a plan that was read well.
  ASSERT_TRUE(std::holds_alternative<MissionPlan>(read)) << std::get<PlanErrors>(read).messages[0];
  const MissionPlan& m = std::get<MissionPlan>(read);
  EXPECT_EQ(m.mission, 1);
  EXPECT_TRUE(m.statusHud);
  ASSERT_EQ(m.levels.size(), 1u);
  const LevelPlan& l = m.levels[0];
  // Exact comparison is fine here: small whole numbers are exact in a float, and 2.4 only has to
  // round to the same float as the literal.
  EXPECT_EQ(l.start.at, glm::vec2(1, 2));
  EXPECT_EQ(l.start.heading, 90.0f);
  EXPECT_EQ(l.bay.place.elevation, 2.4f);
  EXPECT_EQ(l.bay.size, glm::vec2(3, 6));
  ASSERT_EQ(l.pieces.size(), 2u);
  EXPECT_EQ(l.pieces[1].pattern, "c.c");
  EXPECT_EQ(l.pieces[1].seed, 3);
  ASSERT_EQ(l.route.size(), 2u);
  // The first waypoint leaves "reverse" out and the second sets it, so the pair covers both the
  // default and the value read.
  EXPECT_FALSE(l.route[0].reverse);
  EXPECT_TRUE(l.route[1].reverse);
  EXPECT_EQ(l.route[1].kmh, 4.0f);
}

// `name` becomes the test's suffix, so it must be unique and made of letters and digits only.
struct BadPlan {
  const char* name;
  std::string text;
  const char* expected;  // a part of the first message
};

class BadPlans : public ::testing::TestWithParam<BadPlan> {};

TEST_P(BadPlans, AreRefusedWithThePlaceAndTheProblem) {
  auto read = parsePlan(GetParam().text, "p.json");
  ASSERT_TRUE(std::holds_alternative<PlanErrors>(read));
  const auto& messages = std::get<PlanErrors>(read).messages;
  // Guards the index below. Only the first message is compared, so a plan with several faults
  // would pass or fail by the order in which they are reported; each case therefore breaks one
  // thing.
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages[0].find(GetParam().expected), std::string::npos) << messages[0];
}

// Changes the first occurrence only. `from` must be in the text: otherwise `find` gives npos and
// `replace` throws std::out_of_range, so a stale search string cannot quietly leave a plan valid.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Paths count from 0, so pieces/1 is the carRow. Letter positions count from 0 too and include the
// row separator: in "BT/BX" the X is at 4, in "c.x" the x is at 2. "BT/B" is ragged because its
// second row has one block against two. Speeds of 0 and 90 fall on either side of the half-open
// range (0, 60]. EmptyRoute cuts the level's text from "route" to its end, closing brace included,
// which is why its replacement ends in a brace.
INSTANTIATE_TEST_SUITE_P(
    Table, BadPlans,
    ::testing::Values(
        BadPlan{"NotJson", "{\"mission\": ", "p.json: /: not JSON"},
        BadPlan{"NoScene", R"({"mission": 1, "area": "downtown", "levels": []})",
                "p.json: /: \"scene\" is missing"},
        BadPlan{"UnknownArea", replaced(planWith(kLevel), "downtown", "moon"),
                "/area: expected \"downtown\""},
        BadPlan{"UnknownKind", replaced(planWith(kLevel), "\"cone\"", "\"tower\""),
                "/levels/0/pieces/0/kind: unknown kind \"tower\""},
        BadPlan{"RowWithoutPattern", replaced(planWith(kLevel), "\"pattern\": \"c.c\", ", ""),
                "/levels/0/pieces/1: \"pattern\" is missing"},
        BadPlan{"UnknownRowLetter", replaced(planWith(kLevel), "\"c.c\"", "\"c.x\""),
                "/levels/0/pieces/1/pattern: unknown letter 'x' at 2 (known: c.)"},
        BadPlan{"UnknownBlockLetter",
                replaced(planWith(kLevel), "{\"kind\": \"cone\", \"at\": [5, 5]}",
                         R"({"kind": "cityGrid", "at": [0, 0], "pattern": "BT/BX"})"),
                "/levels/0/pieces/0/pattern: unknown letter 'X' at 4"},
        BadPlan{"RaggedGrid",
                replaced(planWith(kLevel), "{\"kind\": \"cone\", \"at\": [5, 5]}",
                         R"({"kind": "cityGrid", "at": [0, 0], "pattern": "BT/B"})"),
                "/levels/0/pieces/0/pattern: a grid of 2 rows needs 2 blocks in every row"},
        BadPlan{"TinyBay", replaced(planWith(kLevel), "[3, 6]", "[1.5, 6]"),
                "/levels/0/bay/size: a bay must be at least"},
        BadPlan{"SpeedOutOfRange", replaced(planWith(kLevel), "\"kmh\": 12", "\"kmh\": 0"),
                "/levels/0/route/0/kmh: must lie in (0, 60]"},
        BadPlan{
            "EmptyRoute",
            replaced(planWith(kLevel), kLevel.substr(kLevel.find("\"route\"")), "\"route\": []}"),
            "/levels/0: \"route\" must be a non-empty array"},
        BadPlan{"WrongNumbering", replaced(planWith(kLevel), "\"level\": 1", "\"level\": 2"),
                "/levels/0/level: levels must be numbered"},
        BadPlan{"BadColour",
                replaced(planWith(kLevel), "\"seed\": 3", "\"seed\": 3, \"color\": \"red\""),
                "/levels/0/pieces/1/color: expected a colour"},
        BadPlan{"HeadingNotANumber",
                replaced(planWith(kLevel), "\"heading\": 90", "\"heading\": \"east\""),
                "/levels/0/start/heading: expected a number"},
        BadPlan{"LoopWithoutVia",
                replaced(planWith(kLevel), "{\"kind\": \"cone\", \"at\": [5, 5]}",
                         R"({"kind": "traffic", "at": [5, 5], "to": [9, 5], "loop": true})"),
                "/levels/0/pieces/0: a loop needs at least one \"via\" point"},
        BadPlan{"TrafficPointNotAPair",
                replaced(planWith(kLevel), "{\"kind\": \"cone\", \"at\": [5, 5]}",
                         R"({"kind": "traffic", "at": [5, 5], "via": [[1, 2, 3]], "to": [9, 5]})"),
                "/levels/0/pieces/0/via/0: expected a point as [x, z]"},
        BadPlan{"TrafficTooFast",
                replaced(planWith(kLevel), "{\"kind\": \"cone\", \"at\": [5, 5]}",
                         R"({"kind": "traffic", "at": [5, 5], "to": [9, 5], "kmh": 90})"),
                "/levels/0/pieces/0/kmh: must lie in (0, 60]"},
        BadPlan{
            "NegativeSize",
            replaced(planWith(kLevel), "\"at\": [5, 5]", "\"at\": [5, 5], \"size\": [1, -1, 1]"),
            "/levels/0/pieces/0/size: sizes must not be negative"}),
    [](const ::testing::TestParamInfo<BadPlan>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv::levelgen
