#include "features/daily_logs/data/daily_log_totals.h"

#include <cmath>
#include <map>

#include "platform/json/json_values.h"

namespace hub::daily_logs {

namespace {

double numberAt(const nlohmann::json& record, const char* key) {
  const nlohmann::json* value = platform::member(record, key);
  if (!value || !value->is_number()) return 0;
  const double x = value->get<double>();
  return std::isfinite(x) ? x : 0;
}

std::int64_t wholeAt(const nlohmann::json& record, const char* key) {
  const nlohmann::json* value = platform::member(record, key);
  if (value && (value->is_number_integer() || value->is_number_unsigned())) return value->get<std::int64_t>();
  return static_cast<std::int64_t>(std::trunc(numberAt(record, key)));
}

void add(DailyLogTotals& totals, const nlohmann::json& record) {
  totals.eggs += wholeAt(record, "eggs_collected");
  totals.feed += numberAt(record, "feed_quantity");
  totals.mortality += wholeAt(record, "mortality_count");
}

}  // namespace

DailyLogTotals dailyLogTotals(const std::vector<nlohmann::json>& records) {
  DailyLogTotals totals;
  for (const auto& record : records) add(totals, record);
  return totals;
}

std::string dailyLogGroupLabel(const nlohmann::json& record) {
  const nlohmann::json* name = platform::member(record, "group_name");
  if (name && name->is_string() && !name->get_ref<const std::string&>().empty()) return name->get<std::string>();
  const nlohmann::json* group = platform::member(record, "group_id");
  return group && !group->is_null() ? "Group" : "Whole farm";
}

std::vector<std::pair<std::string, DailyLogTotals>> dailyLogTotalsByGroup(const std::vector<nlohmann::json>& records) {
  std::map<std::string, DailyLogTotals> byLabel;  // std::string orders by character code
  for (const auto& record : records) add(byLabel[dailyLogGroupLabel(record)], record);
  return {byLabel.begin(), byLabel.end()};
}

}  // namespace hub::daily_logs
