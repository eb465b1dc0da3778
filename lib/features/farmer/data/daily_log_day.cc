/*
 * Groups daily log records by local calendar day and makes the texts, edit link and page count
 * that go with them. Grouping, titles and times rest on one reading of log_date, converted to
 * local time, so a log's day and its shown time agree.
 */
#include "features/farmer/data/daily_log_day.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/offline/local_daily_farm_log.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"

namespace hub::farmer {

using nlohmann::json;
using platform::DateTime;

std::string DailyLogDay::key() const { return platform::formatDate(day, "yyyy-MM-dd"); }

namespace {

// Local time decides the day: 22:30 UTC is 00:30 of the next day at UTC+2.
std::optional<DateTime> logInstant(const json& record) {
  const json* value = platform::member(record, "log_date");
  if (!value) return std::nullopt;
  auto parsed = offline::readLogDate(*value);
  if (!parsed) return std::nullopt;
  return parsed->toLocal();
}

}  // namespace

std::optional<DateTime> dailyLogDayOf(const json& record) {
  auto instant = logInstant(record);
  if (!instant) return std::nullopt;
  return DateTime::local(instant->year(), instant->month(), instant->day());
}

std::vector<DailyLogDay> groupDailyLogsByDay(const std::vector<json>& records) {
  std::map<std::int64_t, DailyLogDay, std::greater<>> days;  // by local midnight, newest first
  for (const auto& record : records) {
    auto day = dailyLogDayOf(record);
    if (!day) {
      g_warning("daily logs: a record without a readable log_date is not shown: %s", record.dump().c_str());
      continue;
    }
    // Logs of one day share a midnight and so a bucket, where they keep the order they came in.
    auto& bucket = days[day->microsecondsSinceEpoch()];
    bucket.day = *day;
    bucket.records.push_back(record);
  }
  std::vector<DailyLogDay> out;
  out.reserve(days.size());
  for (auto& [_, day] : days) out.push_back(std::move(day));
  return out;
}

std::string dailyLogDayTitle(const DateTime& day, const DateTime& now) {
  const DateTime today = now.toLocal().startOfDay();
  if (day.isSameDay(today)) return "Today";
  if (day.isSameDay(today.addDays(-1))) return "Yesterday";
  return platform::formatDate(day, "EEEE, MMM d");
}

std::string dailyLogTime(const json& record) {
  auto instant = logInstant(record);
  return instant ? platform::formatDate(*instant, "h:mm a") : "";
}

std::string editDayLocation(std::int64_t farmId, const DailyLogDay& day) {
  std::vector<std::int64_t> ids;
  for (const auto& record : day.records) {
    const json* id = platform::member(record, "id");
    if (!id || !id->is_number()) continue;
    // An id sent as 12.0 becomes 12; infinity and NaN are skipped, as casting them to an integer
    // is undefined.
    if (id->is_number_float()) {
      const double x = id->get<double>();
      if (!std::isfinite(x)) continue;
      ids.push_back(static_cast<std::int64_t>(std::trunc(x)));
    } else {
      ids.push_back(id->get<std::int64_t>());
    }
  }
  // Sorted, so the link does not depend on the order of the records.
  std::sort(ids.begin(), ids.end());
  std::string location = "/farms/" + std::to_string(farmId) + "/egg-production/edit-day?date=" + day.key();
  // Gives "&ids=12,15"; without ids the parameter is left out.
  for (size_t i = 0; i < ids.size(); ++i) location += (i == 0 ? "&ids=" : ",") + std::to_string(ids[i]);
  return location;
}

std::int64_t dailyLogPageCount(std::int64_t total, std::int64_t pageSize) {
  if (total <= 0 || pageSize <= 0) return 0;
  // Rounds up: 41 records at 20 a page give 60 / 20 = 3 pages, and 40 give 59 / 20 = 2.
  return (total + pageSize - 1) / pageSize;
}

}  // namespace hub::farmer
