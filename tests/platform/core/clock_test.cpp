// The wall clock's fake: a local date and time of its own, moved by whole frames exactly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "platform/core/clock.h"

namespace {

using tov::Clock;

class ClockTest : public ::testing::Test {
 protected:
  // The fake is shared by the whole process, so it is cleared here to keep one test's date out of
  // the next.
  ~ClockTest() override { Clock::ClearFake(); }
};

TEST_F(ClockTest, ReadsAndRejectsLocalTimes) {
  struct Case {
    const char* text;
    bool ok;
  };
  // 2028 is a leap year and 2026 is not. Hour 24, a space for the T, missing seconds and times
  // before 1970 are refused.
  const Case cases[] = {{"2026-12-23T10:00:00", true}, {"2028-02-29T23:59:59", true}, {"2026-02-29T10:00:00", false},
                        {"2026-13-01T10:00:00", false}, {"2026-12-23T24:00:00", false}, {"2026-12-23 10:00:00", false},
                        {"2026-12-23T10:00", false},     {"", false},                   {"1969-12-31T23:59:59", false}};
  for (const Case& c : cases) EXPECT_EQ(Clock::ParseLocal(c.text).has_value(), c.ok) << c.text;
}

TEST_F(ClockTest, TheFakeTimeIsZoneFreeAndGivesTheDay) {
  ASSERT_TRUE(Clock::SetFakeNow("2026-12-23T23:30:00"));
  EXPECT_EQ(Clock::FormatLocal(Clock::Now()), "2026-12-23T23:30:00");
  EXPECT_EQ(Clock::Today(), "12/23");
  // 23:30 plus 3600 s is 00:30 the next day, so the date must roll over.
  Clock::AdvanceFake(3600);
  EXPECT_EQ(Clock::Today(), "12/24");
  // A day alone keeps the time of day.
  ASSERT_TRUE(Clock::SetFake("03/01"));
  EXPECT_EQ(Clock::FormatLocal(Clock::Now()), "2026-03-01T00:30:00");
  // The year stays that of the current fake time, and a refused day leaves the time as it was.
  EXPECT_FALSE(Clock::SetFake("02/29"));  // not a day of 2026
  EXPECT_EQ(Clock::Today(), "03/01");
}

TEST_F(ClockTest, AnHourOfSixtiethsIsAnHour) {
  ASSERT_TRUE(Clock::SetFakeNow("2026-12-23T10:00:00"));
  const tov::WallTime start = Clock::Now();
  // A sixtieth of a second is not a whole number of nanoseconds. Dropping the fraction at each of
  // the 216000 steps would lose about 0.14 ms in total, and the exact comparison below would fail.
  for (int i = 0; i < 3600 * 60; ++i) Clock::AdvanceFake(1.0 / 60.0);
  EXPECT_EQ(Clock::Now() - start, std::chrono::hours(1));
  Clock::AdvanceFake(-5);  // never backwards
  EXPECT_EQ(Clock::Now() - start, std::chrono::hours(1));
}

TEST_F(ClockTest, ConversionsAndTheFakeStayInsideTheClocksRange) {
  struct Case {
    int64_t ms;
    bool held;
  };
  // The limits are tried on both sides: 0 and the latest moment are held, one millisecond beyond
  // either is not. 9223372036854 ms is the last whole millisecond that fits 64-bit nanoseconds, so
  // the value ending in 855 would overflow.
  const Case cases[] = {{0, true},
                        {Clock::kLatestUnixMs, true},
                        {-1, false},
                        {Clock::kLatestUnixMs + 1, false},
                        {4102444800000, true},   // 2100
                        {9223372036855, false},  // 2262: past what nanoseconds in 64 bits hold
                        {std::numeric_limits<int64_t>::max(), false},
                        {std::numeric_limits<int64_t>::min(), false}};
  for (const Case& c : cases) {
    std::optional<tov::WallTime> t = Clock::FromUnixMs(c.ms);
    ASSERT_EQ(t.has_value(), c.held) << c.ms;
    if (t) {
      EXPECT_EQ(Clock::ToUnixMs(*t), c.ms);
    }
  }
  EXPECT_EQ(Clock::FormatLocal(*Clock::FromUnixMs(Clock::kLatestUnixMs)).substr(0, 4), "2199");
  ASSERT_TRUE(Clock::SetFakeNow(Clock::kLatestText));
  EXPECT_FALSE(Clock::SetFakeNow("2262-04-12T00:00:00"));
  EXPECT_FALSE(Clock::SetFakeNow("9999-12-31T23:59:59"));
  // Both refused times left the last accepted one standing.
  EXPECT_EQ(Clock::FormatLocal(Clock::Now()), Clock::kLatestText);
  // Moved on past the end, it stops there.
  Clock::AdvanceFake(1e300);
  // 1e300 seconds fits no integer, so the step has to be limited before it is converted.
  EXPECT_EQ(Clock::ToUnixMs(Clock::Now()), Clock::kLatestUnixMs);
}

TEST_F(ClockTest, ANewFakeDayStartsAtNoonOfALeapYear) {
  // No fake time is set yet, so there is no year to keep and 29 February is accepted; the same day
  // is refused above, where the year is already 2026.
  ASSERT_TRUE(Clock::SetFake("02/29"));
  EXPECT_EQ(Clock::FormatLocal(Clock::Now()), "2028-02-29T12:00:00");
}

}  // namespace
