#pragma once
// DailyLogBatch: one day's logs of several groups of a farm, posted at once
// (POST "/farmers/farms/<farm>/daily-logs/batch"), as the quick log saves them.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::daily_logs {

struct DailyLogBatchEntry {
  nlohmann::json groupId;  // as the template gave it
  std::int64_t eggsCollected = 0;
  nlohmann::json feedQuantity;    // as the template gave it, null when missing
  nlohmann::json mortalityCount;  // as the template gave it, null when missing
};

struct DailyLogBatch {
  nlohmann::json logDate;  // as the template gave it
  std::vector<DailyLogBatchEntry> entries;

  // {"log_date", "entries": [{"group_id", "eggs_collected", "feed_quantity",
  // "mortality_count"}, …]}, the keys in this order.
  nlohmann::ordered_json toJson() const;
};

}  // namespace hub::daily_logs
