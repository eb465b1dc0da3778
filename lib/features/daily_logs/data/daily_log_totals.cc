/*
 * Sums eggs, feed and mortality over daily logs. JSON records are first read into entries, so both
 * kinds of input share one add(), and grouping keys the sums by each entry's label. No logs give
 * zero totals, and no rows at all by group.
 */
#include "features/daily_logs/data/daily_log_totals.h"

#include <map>

#include "features/daily_logs/data/daily_log_entry.h"
#include "platform/json/json_values.h"

namespace hub::daily_logs {

namespace {

void add(DailyLogTotals& totals, const DailyLogEntry& entry) {
  totals.eggs += entry.eggs;
  totals.feed += entry.feed;
  totals.mortality += entry.mortality;
}

}  // namespace

DailyLogTotals dailyLogTotals(const std::vector<nlohmann::json>& records) {
  return dailyLogTotals(dailyLogEntries(records));
}

DailyLogTotals dailyLogTotals(const std::vector<DailyLogEntry>& entries) {
  DailyLogTotals totals;
  for (const auto& entry : entries) add(totals, entry);
  return totals;
}

DailyLogTotals dailyLogTotals(const DailyLogEntry& entry) {
  DailyLogTotals totals;
  add(totals, entry);
  return totals;
}

std::string dailyLogGroupLabel(const nlohmann::json& record) {
  const nlohmann::json* name = platform::member(record, "group_name");
  if (name && name->is_string() && !name->get_ref<const std::string&>().empty()) return name->get<std::string>();
  const nlohmann::json* group = platform::member(record, "group_id");
  // A null "group_id" counts as absent: an empty name with id 7 reads "Group", and with a null id
  // "Whole farm".
  return group && !group->is_null() ? "Group" : "Whole farm";
}

std::vector<std::pair<std::string, DailyLogTotals>> dailyLogTotalsByGroup(const std::vector<nlohmann::json>& records) {
  return dailyLogTotalsByGroup(dailyLogEntries(records));
}

std::vector<std::pair<std::string, DailyLogTotals>> dailyLogTotalsByGroup(const std::vector<DailyLogEntry>& entries) {
  std::map<std::string, DailyLogTotals> byLabel;  // std::string orders by character code
  // A label met for the first time starts from zero totals. The label is the only key, so logs of
  // two groups with the same label add up in one row.
  for (const auto& entry : entries) add(byLabel[entry.groupLabel], entry);
  return {byLabel.begin(), byLabel.end()};
}

}  // namespace hub::daily_logs
