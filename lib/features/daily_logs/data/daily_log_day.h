#pragma once
// DailyLogDay: the daily farm logs of one calendar day on a page of the list,
// and the day arithmetic the list needs (always by calendar day, so that a
// daylight-saving change never moves a log to the wrong day).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::daily_logs {

struct DailyLogEntry;

// Local midnight and "yyyy-MM-dd" of a calendar day (days since 1970-01-01).
platform::DateTime dailyLogDayDate(std::int64_t civilDay);
std::string dailyLogDayKey(std::int64_t civilDay);

template <class Record>
struct DailyLogDayOf {
  // The local calendar day, as days since 1970-01-01.
  std::int64_t civilDay = 0;
  // In the order of the answer.
  std::vector<Record> records;

  platform::DateTime date() const { return dailyLogDayDate(civilDay); }  // local midnight
  std::string key() const { return dailyLogDayKey(civilDay); }           // "yyyy-MM-dd"
};
// The answer's objects of a day, and its records as the list shows them.
using DailyLogDay = DailyLogDayOf<nlohmann::json>;
using DailyLogEntryDay = DailyLogDayOf<DailyLogEntry>;

// The local calendar day of a record's "log_date" (ISO-8601 text, or epoch
// milliseconds), as days since 1970-01-01; none when it reads as no day.
std::optional<std::int64_t> dailyLogCivilDay(const nlohmann::json& record);

// Records grouped by day, newest day first. A record whose date reads as no
// day is left out (and logged).
std::vector<DailyLogDay> groupDailyLogsByDay(const std::vector<nlohmann::json>& records);
std::vector<DailyLogEntryDay> groupDailyLogsByDay(const std::vector<DailyLogEntry>& entries);

// "Today", "Yesterday" (the calendar day before today), else "EEEE, MMM d".
std::string dailyLogDayTitle(const platform::DateTime& day, const platform::DateTime& now);

// "h:mm a" of the record's "log_date" (a date without time is 12:00 AM).
std::string dailyLogTime(const nlohmann::json& record);

// The day edit of the egg production form for the day's records:
// "/farms/<farm>/egg-production/edit-day?date=yyyy-MM-dd", with "&ids=" and
// the records' ids in ascending order when there are any.
std::string editDayLocation(std::int64_t farmId, const DailyLogDay& day);
std::string editDayLocation(std::int64_t farmId, const DailyLogEntryDay& day);

// Pages of `pageSize` needed for `total` records.
std::int64_t dailyLogPageCount(std::int64_t total, std::int64_t pageSize);

}  // namespace hub::daily_logs
