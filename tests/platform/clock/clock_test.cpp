/*
 * Checks the clock that tests can set, the conversion of epoch seconds to local time, and the
 * system clock built on the device time. The settable clock is moved forward and back across
 * calendar boundaries and pushed against both ends of the DateTime range. The conversion tests
 * share a fixture that fixes TZ, because their expected values hold only in a known zone.
 */
#include "platform/clock/settable_clock.h"
#include "platform/clock/system_clock.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace qv::clock {
namespace {

// One row: moving from by seconds must give to, and moving back must give from again.
struct Step {
  DateTime from;
  std::int64_t seconds;
  DateTime to;
};

// Google Test finds this by argument-dependent lookup, so it has to stay in the namespace of Step.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Step& s, std::ostream* out) {
  *out << s.from << " + " << s.seconds << " s";
}

class SettableClockSteps : public ::testing::TestWithParam<Step> {};

TEST_P(SettableClockSteps, AdvanceCrossesDayMonthAndYearEnds) {
  const Step& s = GetParam();
  SettableClock clock{s.from};
  clock.advance(s.seconds);
  EXPECT_EQ(clock.now(), s.to);
  // The way back goes through the TimeSpan overload, so both forms of advance are covered:
  // 23:59:30 plus 45 s gives 00:00:15 the next day, and minus 45 s returns.
  clock.advance(TimeSpan::fromSeconds(-s.seconds));
  EXPECT_EQ(clock.now(), s.from);
}

// The February rows cover the leap rule: 2024 and 2000 have a 29th, 2023 and 1900 do not. In the
// last row, 30 days from 31 January use up the 28 days of February and end on 2 March.
INSTANTIATE_TEST_SUITE_P(
    Table, SettableClockSteps,
    ::testing::Values(Step{DateTime(2026, 12, 23, 23, 59, 59), 1, DateTime(2026, 12, 24)},
                      Step{DateTime(2026, 4, 30, 23, 59, 30), 45, DateTime(2026, 5, 1, 0, 0, 15)},
                      Step{DateTime(2026, 12, 31, 23), 3600, DateTime(2027, 1, 1)},
                      Step{DateTime(2024, 2, 28, 12), 86400, DateTime(2024, 2, 29, 12)},
                      Step{DateTime(2023, 2, 28, 12), 86400, DateTime(2023, 3, 1, 12)},
                      Step{DateTime(1900, 2, 28), 86400, DateTime(1900, 3, 1)},
                      Step{DateTime(2000, 2, 28), 86400, DateTime(2000, 2, 29)},
                      Step{DateTime(2027, 1, 1), -1, DateTime(2026, 12, 31, 23, 59, 59)},
                      Step{DateTime(2026, 1, 31, 8), 30 * 86400, DateTime(2026, 3, 2, 8)}));

TEST(SettableClock, SetReplacesAndAdvanceStopsAtTheEnds) {
  SettableClock clock;
  EXPECT_EQ(clock.now(), DateTime::min());
  // A new clock already stands at the minimum, so going back leaves it there instead of wrapping.
  clock.advance(-10);
  EXPECT_EQ(clock.now(), DateTime::min());
  clock.set(DateTime(9999, 12, 31, 23, 59, 0));
  clock.advance(TimeSpan::fromHours(1));
  EXPECT_EQ(clock.now(), DateTime::max());
}

// Runs the body with TZ set, then puts the previous zone back.
class LocalTime : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because setenv may invalidate the pointer from getenv. An unset TZ leaves
    // saved_ empty, so TearDown can tell it from an empty value.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Changing the environment is not enough; tzset makes the C library take up the restored zone.
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(LocalTime, ConvertsEpochSecondsInTheLocalZone) {
  EXPECT_EQ(localTimeOf(0), DateTime(1970, 1, 1));
  EXPECT_EQ(localTimeOf(1798052709), DateTime(2026, 12, 23, 19, 5, 9));
  EXPECT_EQ(localTimeOf(-62135596800), DateTime::min());
  // POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC: 19:05:09 becomes
  // 04:05:09 on the next day.
  setenv("TZ", "JST-9", 1);
  tzset();
  EXPECT_EQ(localTimeOf(1798052709), DateTime(2026, 12, 24, 4, 5, 9));
}

TEST_F(LocalTime, OutOfRangeTimesGiveTheNearestEnd) {
  log::CaptureSink sink;
  // One second before the earliest moment. The next line is one second past the latest.
  EXPECT_EQ(localTimeOf(-62135596801), DateTime::min());
  EXPECT_EQ(localTimeOf(253402300800), DateTime::max());  // 10000-01-01
  EXPECT_EQ(localTimeOf(std::numeric_limits<std::time_t>::max()), DateTime::max());
  EXPECT_EQ(localTimeOf(std::numeric_limits<std::time_t>::min()), DateTime::min());
  // The sink has to exist before the conversions, or their log lines would not be captured.
  EXPECT_TRUE(sink.contains("cannot convert"));
}

TEST_F(LocalTime, SystemClockReadsTheDeviceClock) {
  const std::time_t before = std::time(nullptr);
  const DateTime now = SystemClock{}.now();
  const std::time_t after = std::time(nullptr);
  // Reading the time before and after brackets the clock, so the test holds even if a second
  // passes between the calls.
  EXPECT_LE(localTimeOf(before), now);
  EXPECT_LE(now, localTimeOf(after));
}

}  // namespace
}  // namespace qv::clock
