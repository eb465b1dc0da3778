#pragma once
// DailyLogTotals: eggs, feed and mortality summed over daily farm logs, in
// total and per group label ("By group" of a day).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::daily_logs {

struct DailyLogEntry;

struct DailyLogTotals {
  std::int64_t eggs = 0;
  double feed = 0;
  std::int64_t mortality = 0;
  bool operator==(const DailyLogTotals&) const = default;
};

// "eggs_collected" and "mortality_count" truncated to whole numbers,
// "feed_quantity" as it is; an absent or non-numeric value counts 0.
DailyLogTotals dailyLogTotals(const std::vector<nlohmann::json>& records);
DailyLogTotals dailyLogTotals(const std::vector<DailyLogEntry>& entries);
// One record's figures.
DailyLogTotals dailyLogTotals(const DailyLogEntry& entry);

// The record's "group_name" when it is non-empty text; otherwise "Whole
// farm" without a "group_id" and "Group" with one.
std::string dailyLogGroupLabel(const nlohmann::json& record);

// Totals per group label, labels in character-code order.
std::vector<std::pair<std::string, DailyLogTotals>> dailyLogTotalsByGroup(const std::vector<nlohmann::json>& records);
std::vector<std::pair<std::string, DailyLogTotals>> dailyLogTotalsByGroup(const std::vector<DailyLogEntry>& entries);

}  // namespace hub::daily_logs
