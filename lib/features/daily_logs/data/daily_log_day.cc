/*
 * Works out the calendar day of daily farm logs and derives from it the groups, titles, keys and
 * edit links of the list. A day is a plain count of days, so grouping and sorting are integer
 * work, and a date is rebuilt only for display. The day is taken from the written text where its
 * form allows, otherwise from a full parse converted to local time. Raw JSON records and
 * DailyLogEntry lists have their own overloads, which meet in byDay for grouping and in
 * editDayLocationOf for links.
 */
#include "features/daily_logs/data/daily_log_day.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

#include "core/offline/local_daily_farm_log.h"
#include "features/daily_logs/data/daily_log_entry.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"

namespace hub::daily_logs {

using nlohmann::json;
using platform::DateTime;

namespace {

// The conversion to local time decides the day: 23:30 UTC on 1 March is already 2 March at UTC+2.
std::optional<DateTime> logInstant(const json& record) {
  const json* value = platform::member(record, "log_date");
  if (!value) return std::nullopt;
  auto parsed = offline::readLogDate(*value);
  if (!parsed) return std::nullopt;
  return parsed->toLocal();
}

// The number written in text[at, at + count), or -1 when one is not a digit.
int digits(std::string_view text, size_t at, size_t count) {
  // The characters are read without a bounds check, so the caller must have checked the length
  // first. "08" gives 8 and "+8" gives -1.
  int n = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// The calendar day of the zoneless forms the system writes ("yyyy-MM-dd",
// "yyyy-MM-ddTHH:mm:ss" with an optional fraction of digits): their wall
// clock is local time, so the day is the written one and no time-zone lookup
// (several file-system calls each) is needed. Any other form, a zone among
// them, gives none and takes the full ISO-8601 reading.
std::optional<std::int64_t> writtenDay(std::string_view text) {
  // After this check the text has either 10 characters or at least 19, so the fixed positions read
  // below all exist.
  if (text.size() != 10 && (text.size() < 19 || text[10] != 'T')) return std::nullopt;
  if (text[4] != '-' || text[7] != '-') return std::nullopt;
  const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
  if (y < 0 || m < 1 || m > 12 || d < 1) return std::nullopt;
  if (text.size() > 10) {
    if (text[13] != ':' || text[16] != ':') return std::nullopt;
    const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    // Only a dot with at least one digit may follow the seconds. A "Z" or an offset such as
    // "+02:00", directly or after the fraction, gives none, because the written day of a zoned
    // time need not be the local one.
    if (text.size() > 19) {
      if (text[19] != '.' || text.size() == 20) return std::nullopt;
      for (char c : text.substr(20))
        if (c < '0' || c > '9') return std::nullopt;
    }
  }
  // The checks above accept any day from 1 to 99. A day past the end of its month comes back from
  // the round trip as a different date and is refused.
  const std::int64_t day = platform::daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  int cy = 0, cm = 0, cd = 0;
  platform::civilFromDays(day, cy, cm, cd);
  if (cm != m || cd != d) return std::nullopt;  // 30 February
  return day;
}

}  // namespace

platform::DateTime dailyLogDayDate(std::int64_t civilDay) {
  int y = 0, m = 0, d = 0;
  platform::civilFromDays(civilDay, y, m, d);
  return DateTime::local(y, m, d);
}

std::string dailyLogDayKey(std::int64_t civilDay) {
  int y = 0, m = 0, d = 0;
  platform::civilFromDays(civilDay, y, m, d);
  char text[16];
  // Zero padding gives the month and day a fixed width: 5 March 2024 becomes "2024-03-05".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

std::optional<std::int64_t> dailyLogCivilDay(const json& record) {
  const json* value = platform::member(record, "log_date");
  if (!value) return std::nullopt;
  if (value->is_string())
    if (auto day = writtenDay(value->get_ref<const std::string&>())) return day;
  // Reached by epoch milliseconds, zoned text and whatever writtenDay refused.
  auto instant = logInstant(record);
  if (!instant) return std::nullopt;
  const auto f = instant->fields();
  return platform::daysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day));
}

namespace {

// `records` by the day `dayOf` reads, newest day first, each day's in their order.
template <class Record, class DayOf>
std::vector<DailyLogDayOf<Record>> byDay(const std::vector<Record>& records, DayOf dayOf) {
  // Holds pointers into `records`, so each record is copied just once, into its final group;
  // `records` must not change meanwhile. Records of days 10, 12 and 10 give day 12 with the second
  // record, then day 10 with the first and third.
  std::map<std::int64_t, std::vector<const Record*>, std::greater<>> days;
  for (const auto& record : records)
    if (auto day = dayOf(record)) days[*day].push_back(&record);
  std::vector<DailyLogDayOf<Record>> out;
  out.reserve(days.size());
  for (const auto& [civil, members] : days) {
    DailyLogDayOf<Record> day{civil, {}};
    day.records.reserve(members.size());
    for (const Record* record : members) day.records.push_back(*record);
    out.push_back(std::move(day));
  }
  return out;
}

// Takes the ids by value in order to sort them, so the link does not depend on the order of the
// records. Farm 7 with ids 9 and 4 ends in "&ids=4,9"; without ids the parameter is left out.
std::string editDayLocationOf(std::int64_t farmId, const std::string& dayKey, std::vector<std::int64_t> ids) {
  std::sort(ids.begin(), ids.end());
  std::string location = "/farms/" + std::to_string(farmId) + "/egg-production/edit-day?date=" + dayKey;
  for (size_t i = 0; i < ids.size(); ++i) location += (i == 0 ? "&ids=" : ",") + std::to_string(ids[i]);
  return location;
}

}  // namespace

std::vector<DailyLogDay> groupDailyLogsByDay(const std::vector<json>& records) {
  return byDay(records, [](const json& record) {
    auto day = dailyLogCivilDay(record);
    if (!day) g_warning("daily logs: a record without a readable log_date is not shown: %s", record.dump().c_str());
    return day;
  });
}

std::vector<DailyLogEntryDay> groupDailyLogsByDay(const std::vector<DailyLogEntry>& entries) {
  return byDay(entries, [](const DailyLogEntry& entry) {
    if (!entry.civilDay) g_warning("daily logs: a record without a readable log_date is not shown");
    return entry.civilDay;
  });
}

// `now` is converted to local time here but `day` is compared as it comes, so callers pass a local
// date, such as DailyLogDayOf::date() gives.
std::string dailyLogDayTitle(const DateTime& day, const DateTime& now) {
  const DateTime today = now.toLocal().startOfDay();
  if (day.isSameDay(today)) return "Today";
  if (day.isSameDay(today.addDays(-1))) return "Yesterday";
  return platform::formatDate(day, "EEEE, MMM d");
}

std::string dailyLogTime(const json& record) {
  // Needs the full parse, since writtenDay yields no time of day; an unreadable date gives empty
  // text.
  auto instant = logInstant(record);
  return instant ? platform::formatDate(*instant, "h:mm a") : "";
}

std::string editDayLocation(std::int64_t farmId, const DailyLogDay& day) {
  // Goes through the entries so that both overloads pick the ids by the same rule.
  return editDayLocation(farmId, DailyLogEntryDay{day.civilDay, dailyLogEntries(day.records)});
}

std::string editDayLocation(std::int64_t farmId, const DailyLogEntryDay& day) {
  std::vector<std::int64_t> ids;
  // Records without a numeric id are skipped, so the link can name fewer ids than the day has
  // records.
  for (const auto& entry : day.records)
    if (entry.dayEditId) ids.push_back(*entry.dayEditId);
  return editDayLocationOf(farmId, day.key(), std::move(ids));
}

std::int64_t dailyLogPageCount(std::int64_t total, std::int64_t pageSize) {
  if (total <= 0 || pageSize <= 0) return 0;
  // Rounds up in whole numbers: with 20 to a page, 40 records give 59 / 20 = 2 and 41 give 60 / 20
  // = 3.
  return (total + pageSize - 1) / pageSize;
}

}  // namespace hub::daily_logs
