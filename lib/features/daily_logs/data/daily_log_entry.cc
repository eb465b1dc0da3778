/*
 * Turns the JSON objects of daily farm logs into the entries the list shows, one entry for each
 * record and in the same order. The number readers here answer a missing or mistyped field with
 * zero or none, so such a field does not cost the whole record.
 */
#include "features/daily_logs/data/daily_log_entry.h"

#include <cmath>

#include "features/daily_logs/data/daily_log_day.h"
#include "features/daily_logs/data/daily_log_totals.h"
#include "platform/json/json_values.h"

namespace hub::daily_logs {

namespace {

// A number written as text, such as "12", counts as 0.
double numberAt(const nlohmann::json& record, const char* key) {
  const nlohmann::json* value = platform::member(record, key);
  if (!value || !value->is_number()) return 0;
  const double x = value->get<double>();
  return std::isfinite(x) ? x : 0;
}

std::int64_t wholeAt(const nlohmann::json& record, const char* key) {
  const nlohmann::json* value = platform::member(record, key);
  // Integers are read directly because a double is exact only up to 2^53. Other numbers lose their
  // fraction: 12.9 becomes 12.
  if (value && (value->is_number_integer() || value->is_number_unsigned())) return value->get<std::int64_t>();
  return static_cast<std::int64_t>(std::trunc(numberAt(record, key)));
}

// An id given as text yields none, and editDayLocation then leaves the record out of its link;
// 12.0 is accepted as 12.
std::optional<std::int64_t> numericId(const nlohmann::json& record) {
  const nlohmann::json* id = platform::member(record, "id");
  if (!id || !id->is_number()) return std::nullopt;
  if (!id->is_number_float()) return id->get<std::int64_t>();
  const double x = id->get<double>();
  if (!std::isfinite(x)) return std::nullopt;
  return static_cast<std::int64_t>(std::trunc(x));
}

}  // namespace

DailyLogEntry DailyLogEntry::fromJson(const nlohmann::json& record) {
  DailyLogEntry entry{.id = platform::intAt(record, "id"),
                      .dayEditId = numericId(record),
                      .civilDay = dailyLogCivilDay(record),
                      .time = dailyLogTime(record),
                      .groupLabel = dailyLogGroupLabel(record),
                      .eggs = wholeAt(record, "eggs_collected"),
                      .feed = numberAt(record, "feed_quantity"),
                      .mortality = wholeAt(record, "mortality_count")};
  // A null or non-text note leaves `notes` at its default.
  if (const auto* notes = platform::member(record, "notes"); notes && notes->is_string())
    entry.notes = notes->get<std::string>();
  return entry;
}

std::vector<DailyLogEntry> dailyLogEntries(const std::vector<nlohmann::json>& records) {
  std::vector<DailyLogEntry> entries;
  entries.reserve(records.size());
  for (const auto& record : records) entries.push_back(DailyLogEntry::fromJson(record));
  return entries;
}

}  // namespace hub::daily_logs
