#pragma once
// DateTime: an instant plus the zone it is read in — UTC, or the local time
// zone of the process (TZ). ISO-8601 text with a zone designator ("Z",
// "+02:00") parses to a UTC value; text without one keeps its wall clock and
// parses to a local value, so "2024-05-01T08:00" shows 08:00 whatever the zone.
// Calendar arithmetic (addDays, startOfDay, daysBetween) works on the wall
// clock of the value's zone, never in 86,400-second steps, so it stays right
// across daylight-saving changes.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DateTime {
 public:
  // The Unix epoch, UTC.
  DateTime() = default;

  // Out-of-range fields carry over like on a calendar (month 13 is January of
  // the next year, day 0 the last day of the previous month). A local wall
  // clock that falls into a daylight-saving gap moves forward by the gap.
  static DateTime local(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                        int microsecond = 0);
  static DateTime utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                      int microsecond = 0);
  static DateTime fromMicrosecondsSinceEpoch(std::int64_t us, bool isUtc = false);
  static DateTime fromMillisecondsSinceEpoch(std::int64_t ms, bool isUtc = false);
  // Now, local, from engine::Clock::current() (so a test's fake clock applies).
  static DateTime now();

  // ISO-8601: "yyyy-MM-dd" or "yyyyMMdd", optionally followed by 'T' or a
  // blank and "HH", "HH:mm", "HH:mm:ss" or "HH:mm:ss.ffffff" (basic forms
  // without colons too; more than six fraction digits are cut), optionally
  // followed by "Z" or an offset "+HH", "+HH:mm", "+HHmm". Invalid dates
  // ("2024-02-30", hour 25) give none rather than rolling over.
  static std::optional<DateTime> parseIso(std::string_view text);

  std::int64_t microsecondsSinceEpoch() const { return us_; }
  std::int64_t millisecondsSinceEpoch() const;
  bool isUtc() const { return utc_; }
  DateTime toUtc() const { return fromMicrosecondsSinceEpoch(us_, true); }
  DateTime toLocal() const { return fromMicrosecondsSinceEpoch(us_, false); }

  // Fields of the wall clock in the value's zone.
  int year() const { return fields().year; }
  int month() const { return fields().month; }
  int day() const { return fields().day; }
  int hour() const { return fields().hour; }
  int minute() const { return fields().minute; }
  int second() const { return fields().second; }
  int millisecond() const { return fields().microsecond / 1000; }
  int microsecond() const { return fields().microsecond; }
  // 1 = Monday … 7 = Sunday.
  int weekday() const;
  // Offset of the value's zone from UTC at this instant, in seconds.
  int utcOffsetSeconds() const { return fields().offsetSeconds; }

  // The same wall-clock time `days` calendar days later (earlier if negative).
  DateTime addDays(int days) const;
  // Midnight that starts the value's calendar day, same zone.
  DateTime startOfDay() const;
  // An exact duration (not calendar aware).
  DateTime addMicroseconds(std::int64_t us) const { return fromMicrosecondsSinceEpoch(us_ + us, utc_); }
  DateTime addSeconds(std::int64_t s) const { return addMicroseconds(s * 1'000'000); }
  // Whole calendar days from `from`'s date to `to`'s date, each read in its own zone.
  static int daysBetween(const DateTime& from, const DateTime& to);
  bool isSameDay(const DateTime& other) const;

  // "2024-05-01T08:30:00.000" (local) / "2024-05-01T06:30:00.000Z" (UTC);
  // microseconds are added only when not zero.
  std::string toIso8601() const;

  // Instants compare; the zone does not take part (a UTC and a local value of
  // one instant are equal).
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.us_ == b.us_; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.us_ <=> b.us_; }

  struct Fields {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, microsecond = 0;
    int offsetSeconds = 0;
  };
  Fields fields() const;

 private:
  DateTime(std::int64_t us, bool isUtc) : us_(us), utc_(isUtc) {}
  static DateTime fromFields(bool isUtc, std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                             std::int64_t minute, std::int64_t second, std::int64_t microsecond);

  std::int64_t us_ = 0;
  bool utc_ = true;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
void civilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace platform
