/*
 * Converts between instants, held as microseconds since 1970 with a UTC flag, and calendar fields.
 * Reading goes through `fields`, which finds the zone's offset for the instant and splits the
 * shifted value; building goes through `fromFields`, which normalises out-of-range fields and
 * then, for local times, asks GLib for the instant. Day arithmetic, ISO parsing and the named
 * constructors rest on these two. Calendar sums use plain day counts, so dates beyond GLib's range
 * still work, with local times there treated as UTC.
 */
#include "platform/intl/date_time.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/async/clock.h"

namespace platform {
namespace {

constexpr std::int64_t kUsPerSecond = 1'000'000;
constexpr std::int64_t kUsPerDay = 86'400 * kUsPerSecond;

// Rounds towards minus infinity where C++ division rounds towards zero: -1 / 1000 gives -1, not 0.
// Instants before 1970 depend on it to land in the right day or second.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table.
int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Fields of an instant read at a fixed offset (used where GLib's range ends).
DateTime::Fields fieldsAtOffset(std::int64_t us, int offsetSeconds) {
  DateTime::Fields f;
  std::int64_t shifted = us + offsetSeconds * kUsPerSecond;
  std::int64_t days = floorDiv(shifted, kUsPerDay);
  // Never negative, thanks to floorDiv: one microsecond before 1970 is day -1 with 86399999999
  // left, which reads 23:59:59.999999 on 31 December 1969.
  std::int64_t rem = shifted - days * kUsPerDay;
  civilFromDays(days, f.year, f.month, f.day);
  f.hour = static_cast<int>(rem / (3600 * kUsPerSecond));
  f.minute = static_cast<int>(rem / (60 * kUsPerSecond) % 60);
  f.second = static_cast<int>(rem / kUsPerSecond % 60);
  f.microsecond = static_cast<int>(rem % kUsPerSecond);
  f.offsetSeconds = offsetSeconds;
  return f;
}

// The local zone, kept per thread: GLib reads the zone file afresh for
// every local lookup when TZ is unset, which costs a page of dates dearly.
// It is made again only when TZ differs from the value it was made for
// (tests, and a user who starts the app with another TZ, change it).
class LocalZone {
 public:
  ~LocalZone() { clear(); }

  // The pointer stays owned by this object and is good until a later refresh finds another TZ.
  GTimeZone* zone() {
    refresh();
    return zone_;
  }

  // As g_date_time_new_from_unix_local: null beyond GLib's range.
  GDateTime* atUnixSeconds(std::int64_t seconds) {
    // Seconds outside these bounds would overflow when multiplied into microseconds. The caller
    // owns the returned GDateTime and must unref it.
    if (seconds > G_MAXINT64 / G_USEC_PER_SEC || seconds < G_MININT64 / G_USEC_PER_SEC) return nullptr;
    refresh();
    return g_date_time_add(epoch_, seconds * G_USEC_PER_SEC);
  }

 private:
  void refresh() {
    const char* tz = std::getenv("TZ");
    // An unset TZ matches only a zone that was made while TZ was unset.
    const bool same = zone_ && (tz ? madeFor_ && *madeFor_ == tz : !madeFor_);
    if (same) return;
    clear();
    zone_ = g_time_zone_new_local();
    GDateTime* epochUtc = g_date_time_new_from_unix_utc(0);
    // Kept so that a lookup is a mere addition to it: the sum stays in the same zone and carries
    // the offset in force at that instant.
    epoch_ = g_date_time_to_timezone(epochUtc, zone_);
    g_date_time_unref(epochUtc);
    madeFor_ = tz ? std::optional<std::string>(tz) : std::nullopt;
  }

  void clear() {
    if (epoch_) g_date_time_unref(epoch_);
    if (zone_) g_time_zone_unref(zone_);
    epoch_ = nullptr;
    zone_ = nullptr;
  }

  GTimeZone* zone_ = nullptr;
  GDateTime* epoch_ = nullptr;          // the epoch in zone_
  std::optional<std::string> madeFor_;  // TZ when zone_ was made (none: unset)
};

LocalZone& localZone() {
  // One per thread, so refresh can replace the zone without a lock.
  thread_local LocalZone zone;
  return zone;
}

}  // namespace

// Days from 1970-01-01 to a date. The year is taken to start in March, which puts the leap day
// last, so January and February belong to the year before. Years are then grouped into eras of
// 400, each 146097 days long.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: the division yields the month starts 0, 31, 61, 92 and so on, up
  // to 306 for January.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01: era 4, yoe 369, doy
  // 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, over the same March-based years and eras.
void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days gathered so far, so that dividing by 365 gives the year. Day 0 has doe
  // 135080, which becomes 134991 and so year 369 of the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the calendar year that follows the March-based one.
  year = static_cast<int>(y + (month <= 2));
}

DateTime DateTime::fromFields(bool isUtc, std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                              std::int64_t minute, std::int64_t second, std::int64_t microsecond) {
  // Months outside 1 to 12 carry into the year: month 14 becomes February of the next year, month
  // 0 December of the one before.
  std::int64_t m0 = month - 1;
  year += floorDiv(m0, 12);
  m0 -= floorDiv(m0, 12) * 12;
  // Counting from the first of the month lets any day number through: day 0 is the last day of the
  // previous month, day 32 of January is 1 February.
  std::int64_t civil = daysFromCivil(year, static_cast<unsigned>(m0 + 1), 1) + (day - 1);
  std::int64_t timeUs = ((hour * 60 + minute) * 60 + second) * kUsPerSecond + microsecond;
  // Time beyond the day, or below zero, moves the date: hour 24 becomes 00:00 of the next day.
  std::int64_t carry = floorDiv(timeUs, kUsPerDay);
  civil += carry;
  timeUs -= carry * kUsPerDay;
  const std::int64_t wallUs = civil * kUsPerDay + timeUs;
  if (isUtc) return DateTime(wallUs, true);

  // Read back from the day count, since the arguments may have been out of range and GLib accepts
  // only real dates.
  int y, mo, d;
  civilFromDays(civil, y, mo, d);
  const int h = static_cast<int>(timeUs / (3600 * kUsPerSecond));
  const int mi = static_cast<int>(timeUs / (60 * kUsPerSecond) % 60);
  const int s = static_cast<int>(timeUs / kUsPerSecond % 60);
  const std::int64_t subSecond = timeUs % kUsPerSecond;
  GDateTime* dt = g_date_time_new(localZone().zone(), y, mo, d, h, mi, s);
  if (!dt) return DateTime(wallUs, false);  // beyond GLib's years 1–9999: read as UTC
  std::int64_t unix = g_date_time_to_unix(dt);
  // A wall clock that GLib had to move does not exist in the zone, so a changed hour or minute
  // reveals a gap.
  const bool inGap = g_date_time_get_hour(dt) != h || g_date_time_get_minute(dt) != mi;
  g_date_time_unref(dt);
  if (inGap) {
    // GLib snaps a wall clock inside a daylight-saving gap to the gap's end;
    // reading it with the offset in force before the gap instead moves it
    // forward by the gap's length (02:30 → 03:30), keeping the minutes.
    GDateTime* before = localZone().atUnixSeconds(unix - 1);
    const std::int64_t offset = g_date_time_get_utc_offset(before) / G_TIME_SPAN_SECOND;
    g_date_time_unref(before);
    return DateTime(wallUs - offset * kUsPerSecond, false);
  }
  // GLib was given whole seconds only, so the fraction is added back here.
  return DateTime(unix * kUsPerSecond + subSecond, false);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int microsecond) {
  return fromFields(false, year, month, day, hour, minute, second, microsecond);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int microsecond) {
  return fromFields(true, year, month, day, hour, minute, second, microsecond);
}

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t us, bool isUtc) { return DateTime(us, isUtc); }

DateTime DateTime::fromMillisecondsSinceEpoch(std::int64_t ms, bool isUtc) { return DateTime(ms * 1000, isUtc); }

// Goes through the engine's clock, whose milliseconds leave the last three microsecond digits at
// zero.
DateTime DateTime::now() { return fromMillisecondsSinceEpoch(engine::Clock::current().nowMillis(), false); }

// Floors, so -1500 µs is -2 ms and not -1.
std::int64_t DateTime::millisecondsSinceEpoch() const { return floorDiv(us_, 1000); }

DateTime::Fields DateTime::fields() const {
  if (utc_) return fieldsAtOffset(us_, 0);
  const std::int64_t seconds = floorDiv(us_, kUsPerSecond);
  GDateTime* dt = localZone().atUnixSeconds(seconds);
  // Offset 0 matches fromFields, which reads a local time beyond GLib's range as UTC, so such
  // values survive a round trip.
  if (!dt) return fieldsAtOffset(us_, 0);
  const int offset = static_cast<int>(g_date_time_get_utc_offset(dt) / G_TIME_SPAN_SECOND);
  g_date_time_unref(dt);
  return fieldsAtOffset(us_, offset);
}

int DateTime::weekday() const {
  auto f = fields();
  std::int64_t days = daysFromCivil(f.year, f.month, f.day);
  // Day 0 was a Thursday: (0 + 7 + 3) % 7 + 1 = 4, with Monday as 1. The added 7 keeps days before
  // 1970 from going negative.
  return static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
}

// Moves the date and keeps the wall clock, so a step across a daylight-saving change is 23 or 25
// hours long, not 24. The day may overrun its month; fromFields carries it.
DateTime DateTime::addDays(int days) const {
  auto f = fields();
  return fromFields(utc_, f.year, f.month, std::int64_t(f.day) + days, f.hour, f.minute, f.second, f.microsecond);
}

// Where the clocks go forward at midnight, 00:00 does not exist and the result is the moved time,
// such as 01:00.
DateTime DateTime::startOfDay() const {
  auto f = fields();
  return fromFields(utc_, f.year, f.month, f.day, 0, 0, 0, 0);
}

// Compares calendar dates, not elapsed time: 23:59 to 00:01 the next day is 1, and the reverse is
// -1. Each value is read in its own zone, so a UTC and a local one compare as they are shown.
int DateTime::daysBetween(const DateTime& from, const DateTime& to) {
  auto a = from.fields();
  auto b = to.fields();
  return static_cast<int>(daysFromCivil(b.year, b.month, b.day) - daysFromCivil(a.year, a.month, a.day));
}

bool DateTime::isSameDay(const DateTime& other) const { return daysBetween(*this, other) == 0; }

std::string DateTime::toIso8601() const {
  auto f = fields();
  char buf[64];
  // Years outside 0 to 9999 get a sign and six digits, the form parseIso expects: 12024 is
  // "+012024".
  const char* yearFormat = (f.year >= 0 && f.year <= 9999) ? "%04d" : "%+07d";
  int n = std::snprintf(buf, sizeof buf, yearFormat, f.year);
  n += std::snprintf(buf + n, sizeof buf - n, "-%02d-%02dT%02d:%02d:%02d.%03d", f.month, f.day, f.hour, f.minute,
                     f.second, f.microsecond / 1000);
  // The last three digits appear only when needed: 123000 µs prints ".123" and 123456 prints
  // ".123456".
  if (f.microsecond % 1000 != 0) n += std::snprintf(buf + n, sizeof buf - n, "%03d", f.microsecond % 1000);
  std::string out(buf, n);
  // A local value gets no suffix, and parseIso reads text without one as local time again.
  if (utc_) out += 'Z';
  return out;
}

namespace {

// A reading position in the text. At the end `peek` gives '\0', so the tests for a separator fail
// there without a bounds check of their own. A failed `digits` may have moved on, so its callers
// give up at once.
struct Cursor {
  std::string_view s;
  size_t i = 0;
  bool done() const { return i >= s.size(); }
  char peek() const { return done() ? '\0' : s[i]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++i;
    return true;
  }
  // Exactly `n` digits.
  bool digits(int n, int& out) {
    out = 0;
    for (int k = 0; k < n; ++k) {
      if (done() || s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i++] - '0');
    }
    return true;
  }
  bool atDigit() const { return !done() && s[i] >= '0' && s[i] <= '9'; }
};

}  // namespace

// Accepts dates with or without separators, an optional time and an optional zone, and gives
// nullopt for anything else. Text with a zone becomes a UTC value, text without one a local value.
std::optional<DateTime> DateTime::parseIso(std::string_view text) {
  Cursor c{text};
  int year, month, day;
  bool negativeYear = false;
  if (c.peek() == '+' || c.peek() == '-') {
    // Expanded years carry a sign and six digits.
    negativeYear = c.peek() == '-';
    ++c.i;
    if (!c.digits(6, year)) return std::nullopt;
    if (negativeYear) year = -year;
  } else if (!c.digits(4, year)) {
    return std::nullopt;
  }
  const bool extended = c.take('-');
  if (!c.digits(2, month)) return std::nullopt;
  // Separators go together: "2024-05-01" and "20240501" pass, "2024-0501" does not.
  if (extended && !c.take('-')) return std::nullopt;
  if (!c.digits(2, day)) return std::nullopt;
  // Checked here because fromFields would roll 30 February over into March instead of refusing it.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;

  int hour = 0, minute = 0, second = 0, micro = 0;
  if (c.peek() == 'T' || c.peek() == 't' || c.peek() == ' ') {
    ++c.i;
    if (!c.digits(2, hour)) return std::nullopt;
    // The character after the hour settles the style for minutes and seconds. In "10:3015" the
    // trailing "15" is left unread, and the final check refuses it.
    const bool colons = c.peek() == ':';
    if (colons ? c.take(':') : c.atDigit()) {
      if (!c.digits(2, minute)) return std::nullopt;
      if (colons ? c.take(':') : c.atDigit()) {
        if (!c.digits(2, second)) return std::nullopt;
        if (c.peek() == '.' || c.peek() == ',') {
          ++c.i;
          if (!c.atDigit()) return std::nullopt;
          int count = 0;
          while (c.atDigit()) {
            // Digits after the sixth are read but dropped, not rounded.
            if (count < 6) micro = micro * 10 + (c.s[c.i] - '0');
            ++count;
            ++c.i;
          }
          // Scales short fractions up to microseconds: ".5" gives 5, then five multiplications
          // make it 500000.
          for (; count < 6; ++count) micro *= 10;
        }
      }
    }
    // 24:00:00 is the end of the day; nothing later is a time.
    if (hour > 24 || minute > 59 || second > 59 || (hour == 24 && (minute || second || micro))) return std::nullopt;
  }

  std::optional<int> offsetSeconds;
  if (c.take('Z') || c.take('z')) {
    offsetSeconds = 0;
  } else if (c.peek() == '+' || c.peek() == '-') {
    const int sign = c.peek() == '-' ? -1 : 1;
    ++c.i;
    int oh = 0, om = 0;
    if (!c.digits(2, oh)) return std::nullopt;
    // Minutes are optional and may follow with or without a colon: "+05:30", "+0530" and "+05" all
    // pass.
    if (c.take(':')) {
      if (!c.digits(2, om)) return std::nullopt;
    } else if (c.atDigit()) {
      if (!c.digits(2, om)) return std::nullopt;
    }
    if (oh > 23 || om > 59) return std::nullopt;
    offsetSeconds = sign * (oh * 3600 + om * 60);
  }
  // Any text left over makes the whole input invalid.
  if (!c.done()) return std::nullopt;

  if (!offsetSeconds) return fromFields(false, year, month, day, hour, minute, second, micro);
  // The fields are first read as if they were UTC, then the offset is taken off: 10:00+05:30
  // becomes 10:00 less 19800 s, which is 04:30 UTC.
  DateTime wall = fromFields(true, year, month, day, hour, minute, second, micro);
  return DateTime(wall.us_ - std::int64_t(*offsetSeconds) * kUsPerSecond, true);
}

}  // namespace platform
