/*
 * Checks DateTime parsing, conversion, calendar arithmetic and clock reading, mostly against the
 * 2024 rules of America/New_York. The tests that depend on local time run in a fixture that
 * switches the process-wide TZ variable before the body and puts it back afterwards, so the
 * machine's own zone does not matter. Many results are compared as formatDate text, so a change in
 * the formatter can show up here too.
 */
#include "platform/intl/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/async/fake_clock.h"
#include "platform/intl/date_format.h"

namespace platform {
namespace {

// New York: DST began 2024-03-10 02:00 (clocks to 03:00) and ended 2024-11-03 02:00.
class NewYorkTime : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into saved_ before setenv runs, because setenv may invalidate the
    // pointer that getenv returned.
    const char* old = std::getenv("TZ");
    if (old) saved_ = old;
    // Tells an unset TZ from one set to empty text; saved_ is empty in both cases, but they must
    // be restored differently.
    hadTz_ = old != nullptr;
    setenv("TZ", "America/New_York", 1);
    tzset();
  }
  // Runs even when an ASSERT ends the body early, so the changed zone does not leak into later
  // tests of the process.
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool hadTz_ = false;
};

TEST_F(NewYorkTime, ZonelessTextKeepsItsWallClock) {
  for (const char* text : {"2024-05-01T08:30:00", "2024-05-01 08:30", "20240501T083000"}) {
    auto d = DateTime::parseIso(text);
    ASSERT_TRUE(d) << text;
    EXPECT_FALSE(d->isUtc());
    EXPECT_EQ(formatDate(*d, "yyyy-MM-dd HH:mm"), "2024-05-01 08:30") << text;
    // 1 May falls in daylight saving time, so the offset is -14400 seconds rather than the winter
    // -18000.
    EXPECT_EQ(d->utcOffsetSeconds(), -4 * 3600);
  }
  auto day = DateTime::parseIso("2024-05-01");
  ASSERT_TRUE(day);
  EXPECT_EQ(day->toIso8601(), "2024-05-01T00:00:00.000");
}

TEST_F(NewYorkTime, ZonedTextIsConvertedToUtc) {
  auto d = DateTime::parseIso("2024-05-01T08:30:00+02:00");
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->isUtc());
  EXPECT_EQ(d->hour(), 6);
  EXPECT_EQ(d->toIso8601(), "2024-05-01T06:30:00.000Z");
  EXPECT_EQ(d->toLocal().hour(), 2);  // EDT
  EXPECT_EQ(*d, *DateTime::parseIso("2024-05-01T06:30:00Z"));
  // An offset may come without its colon: 01:30 plus five hours is the same 06:30 UTC.
  EXPECT_EQ(*d, *DateTime::parseIso("2024-05-01T01:30:00-0500"));
  // Digits past the microsecond are cut, not rounded: .123456789 gives 123456, where rounding
  // would give 123457.
  EXPECT_EQ(DateTime::parseIso("2024-05-01T06:30:00.123456789Z")->microsecond(), 123456);
  EXPECT_EQ(DateTime::parseIso("2024-05-01T06:30:00.5Z")->toIso8601(), "2024-05-01T06:30:00.500Z");
}

// Parsing is strict where DateTime::local is not: 2024-02-30 is refused here instead of carrying
// over into March.
TEST(ParseIso, RefusesMalformedAndImpossibleValues) {
  for (const char* text :
       {"", "2024", "2024-5-1", "2024-02-30", "2023-02-29", "2024-13-01", "2024-05-01T25:00", "2024-05-01T10:60",
        "2024-05-01T10:00:00Zjunk", "2024-05-01T", "2024-05-01T10:00+25:00", "yesterday", "2024-05-01T10:00:00."})
    EXPECT_FALSE(DateTime::parseIso(text)) << text;
  EXPECT_TRUE(DateTime::parseIso("2024-02-29"));
}

TEST_F(NewYorkTime, CalendarDaysAcrossDaylightSavingKeepTheWallClock) {
  const auto beforeSpring = DateTime::local(2024, 3, 9, 12, 0);
  const auto next = beforeSpring.addDays(1);
  EXPECT_EQ(formatDate(next, "yyyy-MM-dd HH:mm"), "2024-03-10 12:00");
  // Noon on the 9th is 17:00 UTC and noon on the 10th is 16:00 UTC, so one calendar day spans only
  // 23 hours.
  EXPECT_EQ(next.microsecondsSinceEpoch() - beforeSpring.microsecondsSinceEpoch(), 23LL * 3600 * 1'000'000);

  const auto beforeFall = DateTime::local(2024, 11, 2, 0, 0);
  EXPECT_EQ(formatDate(beforeFall.addDays(1), "yyyy-MM-dd HH:mm"), "2024-11-03 00:00");
  // Adding 48 plain hours would give 23:00 on 3 November, because that day has 25 hours.
  EXPECT_EQ(formatDate(beforeFall.addDays(2), "yyyy-MM-dd HH:mm"), "2024-11-04 00:00");
  EXPECT_EQ(formatDate(DateTime::local(2024, 3, 1).addDays(-1), "yyyy-MM-dd"), "2024-02-29");
  EXPECT_EQ(formatDate(DateTime::local(2024, 12, 31, 23, 59).addDays(1), "yyyy-MM-dd HH:mm"), "2025-01-01 23:59");

  // A day that is 25 hours long still counts as one day.
  EXPECT_EQ(DateTime::daysBetween(DateTime::local(2024, 11, 3, 0, 0), DateTime::local(2024, 11, 4, 0, 0)), 1);
  // Only the dates count, not the hours between them; the sign is negative because the second date
  // is the earlier one.
  EXPECT_EQ(DateTime::daysBetween(DateTime::local(2024, 11, 4, 23, 0), DateTime::local(2024, 11, 3, 1, 0)), -1);
  // Midnight still has the winter offset while 15:45 has the summer one, so taking 15 h 45 min off
  // the instant would land at 23:00 the day before.
  EXPECT_EQ(DateTime::local(2024, 3, 10, 15, 45).startOfDay(), DateTime::local(2024, 3, 10));
}

// 02:30 does not exist on this day. Read with the winter offset it is 07:30 UTC, which the summer
// offset shows as 03:30.
TEST_F(NewYorkTime, WallClockInTheSpringGapMovesForward) {
  const auto d = DateTime::local(2024, 3, 10, 2, 30);
  EXPECT_EQ(formatDate(d, "HH:mm"), "03:30");
}

TEST_F(NewYorkTime, FieldsCarryOverLikeACalendar) {
  EXPECT_EQ(formatDate(DateTime::local(2024, 13, 1), "yyyy-MM-dd"), "2025-01-01");
  // Day 0 is the last day of the month before, here the leap day.
  EXPECT_EQ(formatDate(DateTime::local(2024, 3, 0), "yyyy-MM-dd"), "2024-02-29");
  EXPECT_EQ(formatDate(DateTime::local(2024, 1, 31, 24, 0), "yyyy-MM-dd HH:mm"), "2024-02-01 00:00");
  EXPECT_EQ(formatDate(DateTime::utc(2024, 0, 1), "yyyy-MM-dd"), "2023-12-01");
}

// The local zone is kept between conversions; a changed TZ must still reach
// the very next one, both ways (instant to wall clock and back), and the
// first zone again once TZ returns to it.
TEST_F(NewYorkTime, AChangedTzAppliesToTheNextConversion) {
  const auto noonUtc = DateTime::utc(2024, 5, 1, 12, 0);
  struct Case {
    const char* tz;
    int hour, minute;
  };
  for (const Case& c : {Case{"America/New_York", 8, 0}, Case{"Asia/Kolkata", 17, 30}, Case{"America/New_York", 8, 0}}) {
    // There is no tzset call after this, so the conversions themselves have to notice the new
    // zone.
    setenv("TZ", c.tz, 1);
    EXPECT_EQ(noonUtc.toLocal().hour(), c.hour) << c.tz;
    EXPECT_EQ(noonUtc.toLocal().minute(), c.minute) << c.tz;
    EXPECT_EQ(DateTime::local(2024, 5, 1, c.hour, c.minute), noonUtc) << c.tz;
  }
}

TEST_F(NewYorkTime, NowComesFromTheEngineClock) {
  engine::FakeClock clock(engine::TimePoint(engine::Millis(1'714'552'200'000)));  // 2024-05-01T08:30Z
  engine::FakeClock::Scope scope(clock);
  const auto now = DateTime::now();
  EXPECT_FALSE(now.isUtc());
  EXPECT_EQ(formatDate(now, "yyyy-MM-dd HH:mm"), "2024-05-01 04:30");
  EXPECT_EQ(now.millisecondsSinceEpoch(), 1'714'552'200'000);
}

TEST(DateTimeValues, EpochMillisecondsAndWeekdays) {
  const auto d = DateTime::fromMillisecondsSinceEpoch(-1, true);
  // Instants before 1970 must round down: -1 ms is second -1 plus 999 ms, not second 0.
  EXPECT_EQ(d.toIso8601(), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(d.millisecondsSinceEpoch(), -1);
  EXPECT_EQ(DateTime::utc(2024, 5, 1).weekday(), 3);  // Wednesday
  // Weekdays run from Monday as 1 to Sunday as 7.
  EXPECT_EQ(DateTime::utc(2024, 5, 5).weekday(), 7);
  // The fraction grows to six digits when there are microseconds below a whole millisecond;
  // otherwise it has three.
  EXPECT_EQ(DateTime::utc(2024, 5, 1, 0, 0, 0, 1500).toIso8601(), "2024-05-01T00:00:00.001500Z");
}

}  // namespace
}  // namespace platform
