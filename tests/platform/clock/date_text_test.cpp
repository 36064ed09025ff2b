/*
 * Checks that dates are written in each culture's general form and that the lenient parser reads
 * them back, together with many looser spellings. Tables drive the work: one for exact output, one
 * for text that must be accepted and one for text that must be refused. Between them, a round trip
 * sends chosen moments through formatGeneral and parseLenient for every known culture. Rows name
 * their culture by text, and a helper turns the name into a Culture.
 */
#include "platform/clock/date_format.h"
#include "platform/clock/date_parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace qv::clock {
namespace {

// Looks up a culture for a table row. An unknown name marks the test as failed but still yields
// the default culture, since the fatal ASSERT macros cannot be used in a function that returns a
// value.
Culture culture(std::string_view name) {
  const auto found = cultureFromName(name);
  if (!found) ADD_FAILURE() << "no culture " << name;
  return found.value_or(defaultCulture());
}

struct Formatted {
  const char* culture;
  DateTime at;
  const char* text;
};

// Gives failing rows a readable form; the expected text is left out because the comparison prints
// it.
void PrintTo(const Formatted& f, std::ostream* out) {
  *out << f.culture << " " << f.at;
}

class GeneralFormat : public ::testing::TestWithParam<Formatted> {};

TEST_P(GeneralFormat, WritesTheCulturesGeneralText) {
  const Formatted& f = GetParam();
  EXPECT_EQ(formatGeneral(f.at, culture(f.culture)), f.text);
}

// The 12-hour rows cover its odd cases: 19 becomes 7 PM, hour 0 becomes 12 AM and hour 12 becomes
// 12 PM. The same 2 January shows the order and padding of each culture, such as 1/2/2026 in en-US
// but 01/02/2026 in invariant. The earliest moment shows that the year is filled up to four
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneralFormat,
    ::testing::Values(Formatted{"en-US", DateTime(2026, 12, 23, 19, 5, 9), "12/23/2026 7:05:09 PM"},
                      Formatted{"en-US", DateTime(2026, 12, 23), "12/23/2026 12:00:00 AM"},
                      Formatted{"en-US", DateTime(2026, 12, 23, 12), "12/23/2026 12:00:00 PM"},
                      Formatted{"en-US", DateTime(2026, 1, 2, 3, 4, 5), "1/2/2026 3:04:05 AM"},
                      Formatted{"en-US", DateTime::min(), "1/1/0001 12:00:00 AM"},
                      Formatted{"en-GB", DateTime(2026, 1, 2, 3, 4, 5), "02/01/2026 03:04:05"},
                      Formatted{"de-DE", DateTime(2026, 1, 2, 3, 4, 5), "02.01.2026 03:04:05"},
                      Formatted{"fr-FR", DateTime(2026, 1, 2, 3, 4, 5), "02/01/2026 03:04:05"},
                      Formatted{"ja-JP", DateTime(2026, 1, 2, 3, 4, 5), "2026/01/02 3:04:05"},
                      Formatted{"invariant", DateTime(2026, 1, 2, 3, 4, 5), "01/02/2026 03:04:05"},
                      Formatted{"de-DE", DateTime::max(), "31.12.9999 23:59:59"}));

TEST(FormatPattern, LetterCountsAndLiterals) {
  const DateTime at(2026, 7, 4, 13, 5, 9);
  const Culture& us = defaultCulture();
  // One or two letters keep the last two digits of the year, while longer runs pad the full year
  // to their length, so five letters give 02026.
  EXPECT_EQ(formatPattern(at, "yy y yyyy yyyyy", us), "26 26 2026 02026");
  // Only a year ending below 10 shows the difference between y and yy: 2005 gives 5 and 05.
  EXPECT_EQ(formatPattern(DateTime(2005, 1, 1), "y|yy", us), "5|05");
  // A single t writes just the first letter of the designator. Hour 13 is 01, 1 or 13, depending
  // on the letter and its count.
  EXPECT_EQ(formatPattern(at, "t tt hh h HH", us), "P PM 01 1 13");
  // Brackets, dashes and spaces are copied as they are. Three d's still give the two-digit day 04,
  // not a day name.
  EXPECT_EQ(formatPattern(at, "[d-M] ddd", us), "[4-7] 04");
  EXPECT_EQ(formatPattern(at, "", us), "");
}

class RoundTrip : public ::testing::TestWithParam<Culture> {};

TEST_P(RoundTrip, EverythingFormattedReadsBackExactly) {
  const Culture& c = GetParam();
  // The moments sit where a reading could slip: midnight, noon, the hour after noon, a leap day
  // and both ends of the range. Year 999 has to be written as 0999, because the parser refuses
  // years that do not have four digits.
  for (const DateTime at :
       {DateTime::min(), DateTime(2026, 12, 23), DateTime(2026, 12, 23, 12),
        DateTime(2026, 12, 23, 0, 0, 1), DateTime(2026, 12, 23, 11, 59, 59),
        DateTime(2026, 12, 23, 12, 59, 59), DateTime(2026, 12, 23, 13),
        DateTime(2026, 1, 2, 3, 4, 5), DateTime(2024, 2, 29, 23, 59, 59),
        DateTime(999, 9, 9, 9, 9, 9), DateTime(9999, 12, 31), DateTime::max()}) {
    const std::string text = formatGeneral(at, c);
    // An optional is compared with a plain value here, so a refused text counts as unequal and
    // fails.
    EXPECT_EQ(parseLenient(text, c), at) << c.name << ": \"" << text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(AllCultures, RoundTrip, ::testing::ValuesIn(knownCultures()),
                         [](const ::testing::TestParamInfo<Culture>& param) {
                           std::string name{param.param.name};
                           for (char& ch : name) {
                             // Google Test allows only letters, digits and underscores in the
                             // names of parameterised tests, so "en-US" becomes "en_US".
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

struct Lenient {
  const char* culture;
  // A view keeps its own length, which one refused row needs: "12/23/2026" followed by a zero byte
  // is 11 characters, and a plain C string would lose the last one.
  std::string_view text;
  std::optional<DateTime> expected;  // nothing: must be refused
};

void PrintTo(const Lenient& l, std::ostream* out) {
  *out << l.culture << " \"" << l.text << "\"";
}

class LenientParse : public ::testing::TestWithParam<Lenient> {};

TEST_P(LenientParse, AcceptsOrRefuses) {
  const Lenient& l = GetParam();
  // Both sides are optionals, so this one comparison covers acceptance, the value read and
  // refusal.
  EXPECT_EQ(parseLenient(l.text, culture(l.culture)), l.expected)
      << l.culture << ": \"" << l.text << "\"";
}

const DateTime kEvening(2026, 12, 23, 19, 5, 9);
// Expected where the text gives only hours and minutes; the missing seconds count as zero.
const DateTime kEveningNoSeconds(2026, 12, 23, 19, 5, 0);
// Expected where the text has no time at all, which reads as midnight.
const DateTime kDay(2026, 12, 23);

// Blanks may be tabs, line ends or the UTF-8 no-break spaces C2 A0 and E2 80 AF, in runs or around
// the text. The designator may touch the time and ignores case, and en-US also takes a 24-hour
// time. With AM, 12:30 becomes 0:30; with PM it stays 12:30. A leading four-digit number is read
// as the year in en-US too. Otherwise the culture sets the order, so 3/1/2026 is 3 January in
// fr-FR.
INSTANTIATE_TEST_SUITE_P(
    Accepted, LenientParse,
    ::testing::Values(Lenient{"en-US", "  12/23/2026 7:05:09 PM  ", kEvening},
                      Lenient{"en-US", "12/23/2026   7:05:09    PM", kEvening},
                      Lenient{"en-US", "\t12/23/2026\n7:05:09 PM\r\n", kEvening},
                      Lenient{"en-US", "12/23/2026 7:05:09pm", kEvening},
                      Lenient{"en-US", "12/23/2026 7:05:09 pM", kEvening},
                      Lenient{"en-US", "12/23/2026 7:05:09\xE2\x80\xAFPM", kEvening},
                      Lenient{"en-US",
                              "\xC2\xA0"
                              "12/23/2026 07:05:09 PM",
                              kEvening},
                      Lenient{"en-US", "12/23/2026 19:05:09", kEvening},
                      Lenient{"en-US", "12/23/2026 7:05 PM", kEveningNoSeconds},
                      Lenient{"en-US", "12/23/2026 19:5", kEveningNoSeconds},
                      Lenient{"en-US", "12-23-2026 7:05:09 PM", kEvening},
                      Lenient{"en-US", "12.23.2026 7:05:09 PM", kEvening},
                      Lenient{"en-US", "12/23/2026 12:30 AM", DateTime(2026, 12, 23, 0, 30)},
                      Lenient{"en-US", "12/23/2026 12:30 PM", DateTime(2026, 12, 23, 12, 30)},
                      Lenient{"en-US", "12/23/2026 0:30", DateTime(2026, 12, 23, 0, 30)},
                      Lenient{"en-US", "1/2/2026 3:4:5", DateTime(2026, 1, 2, 3, 4, 5)},
                      Lenient{"en-US", "12/23/2026", kDay}, Lenient{"en-US", " 12/23/2026 ", kDay},
                      Lenient{"en-US", "2/29/2024", DateTime(2024, 2, 29)},
                      Lenient{"en-US", "2026/12/23 7:05:09 PM", kEvening},
                      Lenient{"en-US", "2026-12-23T19:05:09", kEvening},
                      Lenient{"en-US", "2026-12-23t19:05:09", kEvening},
                      Lenient{"en-US", "2026-12-23 19:05:09", kEvening},
                      Lenient{"en-US", "2026-12-23", kDay},
                      Lenient{"en-GB", "23/12/2026 7:05:09 pm", kEvening},
                      Lenient{"en-GB", "23/12/2026 19:05", kEveningNoSeconds},
                      Lenient{"de-DE", "23.12.2026 19:05:09", kEvening},
                      Lenient{"de-DE", "23.12.2026 7:05:09 PM", kEvening},
                      Lenient{"de-DE", "2026-12-23T19:05:09", kEvening},
                      Lenient{"fr-FR", "3/1/2026 9:00", DateTime(2026, 1, 3, 9)},
                      Lenient{"ja-JP", "2026/12/23 19:05:09", kEvening},
                      Lenient{"ja-JP", "2026/12/23 7:05:09 \xE5\x8D\x88\xE5\xBE\x8C", kEvening},
                      Lenient{"ja-JP", "2026-12-23 19:05:09", kEvening},
                      Lenient{"invariant", "12/23/2026 19:05:09", kEvening}));

// Numbers must fit the calendar and the clock: 2/29/2025 and 24:00:00 fail, and a designator needs
// an hour from 1 to 12, so 0:30 AM and 13:00 PM fail. The year has exactly four digits, and both
// date separators must be the same. T joins date and time only in the hyphenated year-first form,
// with no blank before it and a time after it. An hour alone is no time, and anything left over
// refuses the whole text. In de-DE, 12/23/2026 would mean month 23.
INSTANTIATE_TEST_SUITE_P(
    Refused, LenientParse,
    ::testing::Values(
        Lenient{"en-US", "", std::nullopt}, Lenient{"en-US", "   ", std::nullopt},
        Lenient{"en-US", "garbage", std::nullopt}, Lenient{"en-US", "2/30/2026", std::nullopt},
        Lenient{"en-US", "2/29/2025", std::nullopt}, Lenient{"en-US", "13/1/2026", std::nullopt},
        Lenient{"en-US", "0/1/2026", std::nullopt}, Lenient{"en-US", "1/1/0000", std::nullopt},
        Lenient{"en-US", "12/23/2026 25:00:00", std::nullopt},
        Lenient{"en-US", "12/23/2026 24:00:00", std::nullopt},
        Lenient{"en-US", "12/23/2026 7:60", std::nullopt},
        Lenient{"en-US", "12/23/2026 7:05:60", std::nullopt},
        Lenient{"en-US", "12/23/2026 13:00 PM", std::nullopt},
        Lenient{"en-US", "12/23/2026 19:05:09 PM", std::nullopt},
        Lenient{"en-US", "12/23/2026 0:30 AM", std::nullopt},
        Lenient{"en-US", "12/23/2026 7:05:09 PM x", std::nullopt},
        Lenient{"en-US", "12/23/2026 7:05:09 PMPM", std::nullopt},
        Lenient{"en-US", "12/23/2026x", std::nullopt},
        Lenient{"en-US", "12/23/20267:05", std::nullopt},
        Lenient{"en-US", "12/23/26", std::nullopt}, Lenient{"en-US", "12/23/02026", std::nullopt},
        Lenient{"en-US", "123/1/2026", std::nullopt}, Lenient{"en-US", "12/23-2026", std::nullopt},
        Lenient{"en-US", "12/23/2026 7", std::nullopt},
        Lenient{"en-US", "12/23/2026 7:", std::nullopt},
        Lenient{"en-US", "12/23/2026 7:05:", std::nullopt},
        Lenient{"en-US", "12/23/2026 7:05:09:01", std::nullopt},
        Lenient{"en-US", "12/23/2026 -7:05", std::nullopt},
        Lenient{"en-US", "+12/23/2026", std::nullopt}, Lenient{"en-US", "7:05:09 PM", std::nullopt},
        Lenient{"en-US", "12/23/2026T19:05:09", std::nullopt},
        Lenient{"en-US", "2026/12/23T19:05:09", std::nullopt},
        Lenient{"en-US", "2026-12-23 T19:05:09", std::nullopt},
        Lenient{"en-US", "2026-12-23T", std::nullopt},
        Lenient{"en-US", std::string_view("12/23/2026\0", 11), std::nullopt},
        Lenient{"en-US",
                "\xC2"
                "12/23/2026",
                std::nullopt},
        Lenient{"de-DE", "12/23/2026", std::nullopt},
        Lenient{"en-GB", "12/23/2026 7:05:09 PM", std::nullopt},
        Lenient{"ja-JP", "12/23/2026", std::nullopt}, Lenient{"ja-JP", "26/12/23", std::nullopt}));

TEST(ParseOrMin, UnreadableTextGivesTheEarliestMoment) {
  // The last text is a valid date up to its final "!", which shows that no partly read value is
  // returned.
  for (std::string_view text : {"", " ", "garbage", "2/30/2026", "12/23/2026 7:05:09 PM!"}) {
    EXPECT_EQ(parseOrMin(text, defaultCulture()), DateTime::min()) << '"' << text << '"';
  }
  // A readable text must give its own moment, so a function that returned the minimum for
  // everything would fail here.
  EXPECT_EQ(parseOrMin("12/23/2026 7:05:09 PM", defaultCulture()), kEvening);
}

}  // namespace
}  // namespace qv::clock
