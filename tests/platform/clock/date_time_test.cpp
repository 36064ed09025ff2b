/*
 * Checks the whole-second arithmetic behind clock time: a signed 64-bit span and a calendar date
 * that runs from year 1 to year 9999. Span rows pass through a parameterized fixture that compares
 * the split parts and the text, while the date tests build values from fields, read them back and
 * move them by spans. Both types are expected to stop at their ends instead of wrapping. Bad
 * calendar fields are tried through both ways of construction, the optional one and the throwing
 * one.
 */
#include "platform/clock/date_time.h"
#include "platform/clock/time_span.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>

namespace qv::clock {
namespace {

// The parts carry the sign of the total, so -90 seconds is expected as -1 minute and -30 seconds,
// while the text shows one leading minus. The day count is 64 bits wide because the lowest total
// gives more days than a 32-bit int holds.
struct SpanCase {
  std::int64_t totalSeconds;
  std::int64_t days;
  int hours;
  int minutes;
  int seconds;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpanCase; without it a failing row would be printed as raw bytes.
void PrintTo(const SpanCase& c, std::ostream* out) {
  *out << c.totalSeconds << " s";
}

class TimeSpanComponents : public ::testing::TestWithParam<SpanCase> {};

TEST_P(TimeSpanComponents, SplitLikeTheCountdownShowsThem) {
  const SpanCase& c = GetParam();
  const TimeSpan span = TimeSpan::fromSeconds(c.totalSeconds);
  EXPECT_EQ(span.totalSeconds(), c.totalSeconds);
  EXPECT_EQ(span.days(), c.days);
  EXPECT_EQ(span.hours(), c.hours);
  EXPECT_EQ(span.minutes(), c.minutes);
  EXPECT_EQ(span.seconds(), c.seconds);
  EXPECT_EQ(span.toString(), c.text);
}

// The last row splits the lowest 64-bit total: 106751991167300 days take 9223372036854720000
// seconds, and the 55808 left over are 15:30:08. Plain negation of that total overflows, so the
// parts and the text cannot be built on it.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeSpanComponents,
    ::testing::Values(SpanCase{0, 0, 0, 0, 0, "00:00:00"},
                      SpanCase{25 * 3600, 1, 1, 0, 0, "1.01:00:00"},
                      SpanCase{86399, 0, 23, 59, 59, "23:59:59"},
                      SpanCase{86400, 1, 0, 0, 0, "1.00:00:00"},
                      SpanCase{-90, 0, 0, -1, -30, "-00:01:30"},
                      SpanCase{-(86400 + 1), -1, 0, 0, -1, "-1.00:00:01"},
                      SpanCase{-(2 * 86400 + 3 * 3600 + 4 * 60 + 5), -2, -3, -4, -5, "-2.03:04:05"},
                      SpanCase{std::numeric_limits<std::int64_t>::min(), -106751991167300, -15, -30,
                               -8, "-106751991167300.15:30:08"}));

TEST(TimeSpan, FactoriesAndArithmeticSaturate) {
  EXPECT_EQ(TimeSpan::fromHours(24), TimeSpan::fromDays(1));
  EXPECT_EQ(TimeSpan::fromMinutes(-2).totalSeconds(), -120);
  // The product with 86400 does not fit in 64 bits, so the limit has to be applied without relying
  // on an overflowed result.
  EXPECT_EQ(TimeSpan::fromDays(std::numeric_limits<std::int64_t>::max()).totalSeconds(),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TimeSpan::fromDays(std::numeric_limits<std::int64_t>::min()).totalSeconds(),
            std::numeric_limits<std::int64_t>::min());
  const TimeSpan most = TimeSpan::fromSeconds(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ((most + TimeSpan::fromSeconds(1)), most);
  // Negating the highest value gives one above the lowest, so taking away 5 more passes the end
  // and must stop there.
  EXPECT_EQ((-most - TimeSpan::fromSeconds(5)).totalSeconds(),
            std::numeric_limits<std::int64_t>::min());
  // The lowest value has no positive counterpart in 64 bits, so its duration is the highest value,
  // one less than the true magnitude.
  EXPECT_EQ(TimeSpan::fromSeconds(std::numeric_limits<std::int64_t>::min()).duration(), most);
  EXPECT_EQ(TimeSpan::fromSeconds(-90).duration().totalSeconds(), 90);
  EXPECT_TRUE(TimeSpan::fromSeconds(-1) < TimeSpan{});
}

TEST(DateTime, RangeEndsMatchTheCalendar) {
  EXPECT_EQ(DateTime::min(), DateTime(1, 1, 1));
  EXPECT_EQ(DateTime{}, DateTime::min());
  EXPECT_EQ(DateTime::max(), DateTime(9999, 12, 31, 23, 59, 59));
  // 3652059 days of the proleptic Gregorian calendar, less one second.
  EXPECT_EQ((DateTime::max() - DateTime::min()).totalSeconds(), 315537897599);
}

TEST(DateTime, FieldsReadBackAcrossTheRange) {
  for (const DateTime::Fields f :
       {DateTime::Fields{1, 1, 1, 0, 0, 0}, DateTime::Fields{1600, 2, 29, 12, 0, 1},
        DateTime::Fields{1900, 2, 28, 23, 59, 59}, DateTime::Fields{2024, 2, 29, 7, 5, 9},
        DateTime::Fields{2026, 12, 23, 19, 5, 9}, DateTime::Fields{9999, 12, 31, 23, 59, 59}}) {
    const auto at = DateTime::make(f);
    // The assertion leaves the test on an empty optional, because the lines below dereference it.
    ASSERT_TRUE(at.has_value()) << f.year << "-" << f.month << "-" << f.day;
    EXPECT_TRUE(at->fields() == f) << *at;
    EXPECT_EQ(at->hour(), f.hour);
    EXPECT_EQ(at->date(), DateTime(f.year, f.month, f.day));
  }
}

TEST(DateTime, InvalidFieldsAreRefusedWithTheirName) {
  struct Bad {
    DateTime::Fields fields;
    const char* field;
  };
  // 1900 is divisible by 100 but not by 400, so it has no 29 February. Day 257 would pass as day 1
  // if it were cut to 8 bits before the range check.
  for (const Bad& bad : {Bad{{0, 1, 1, 0, 0, 0}, "year"}, Bad{{10000, 1, 1, 0, 0, 0}, "year"},
                         Bad{{2026, 13, 1, 0, 0, 0}, "month"}, Bad{{2026, 0, 1, 0, 0, 0}, "month"},
                         Bad{{2026, 2, 30, 0, 0, 0}, "day"}, Bad{{2025, 2, 29, 0, 0, 0}, "day"},
                         Bad{{1900, 2, 29, 0, 0, 0}, "day"}, Bad{{2026, 4, 31, 0, 0, 0}, "day"},
                         Bad{{2026, 1, 0, 0, 0, 0}, "day"}, Bad{{2026, 1, 257, 0, 0, 0}, "day"},
                         Bad{{2026, 1, -5, 0, 0, 0}, "day"}, Bad{{2026, 1, 1, 24, 0, 0}, "hour"},
                         Bad{{2026, 1, 1, -1, 0, 0}, "hour"}, Bad{{2026, 1, 1, 0, 60, 0}, "minute"},
                         Bad{{2026, 1, 1, 0, 0, 60}, "second"}}) {
    const DateTime::Fields& f = bad.fields;
    EXPECT_FALSE(DateTime::make(f).has_value()) << bad.field;
    try {
      // The temporary is built just for its exception; reaching the next line means the bad fields
      // were accepted.
      DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
      ADD_FAILURE() << "accepted a bad " << bad.field;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(bad.field), std::string::npos) << e.what();
    }
  }
}

TEST(DateTime, DifferencesAndMovesFollowTheCalendar) {
  const DateTime leapStart(2024, 2, 28);
  // 28 February 2024 to 28 February 2025 is 366 days, since 29 February 2024 lies between them,
  // and 1 March adds one more.
  EXPECT_EQ((DateTime(2025, 3, 1) - leapStart).days(), 367);
  EXPECT_EQ((leapStart - DateTime(2025, 3, 1)).days(), -367);
  EXPECT_EQ(leapStart + TimeSpan::fromDays(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2024, 3, 1) - TimeSpan::fromSeconds(1), DateTime(2024, 2, 29, 23, 59, 59));
  EXPECT_LT(DateTime(2026, 12, 23, 19, 5, 8), DateTime(2026, 12, 23, 19, 5, 9));
  EXPECT_GT(DateTime(2027, 1, 1), DateTime(2026, 12, 31, 23, 59, 59));
}

TEST(DateTime, MovingPastEitherEndStopsThere) {
  EXPECT_EQ(DateTime::min().addSeconds(-1), DateTime::min());
  EXPECT_EQ(DateTime::max().addSeconds(1), DateTime::max());
  // An offset this large can overflow the sum itself, so clamping a finished sum would come too
  // late.
  EXPECT_EQ(DateTime(2026, 1, 1).addSeconds(std::numeric_limits<std::int64_t>::max()),
            DateTime::max());
  EXPECT_EQ(DateTime(2026, 1, 1).addSeconds(std::numeric_limits<std::int64_t>::min()),
            DateTime::min());
  EXPECT_EQ(DateTime::max().addSeconds(-86399), DateTime(9999, 12, 31));
}

TEST(DateTime, IsoTextForLogs) {
  EXPECT_EQ(DateTime(2026, 1, 2, 3, 4, 5).toIsoString(), "2026-01-02T03:04:05");
  EXPECT_EQ(DateTime::min().toIsoString(), "0001-01-01T00:00:00");
}

}  // namespace
}  // namespace qv::clock
