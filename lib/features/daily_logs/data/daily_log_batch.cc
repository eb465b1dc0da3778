/*
 * Builds the request body for one day's logs of several groups, using ordered_json so that the
 * keys keep the order of assignment.
 */
#include "features/daily_logs/data/daily_log_batch.h"

namespace hub::daily_logs {

nlohmann::ordered_json DailyLogBatch::toJson() const {
  // Made an array up front, so a batch without entries gives [] and not null.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& entry : entries) {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    row["group_id"] = entry.groupId;
    row["eggs_collected"] = entry.eggsCollected;
    row["feed_quantity"] = entry.feedQuantity;
    row["mortality_count"] = entry.mortalityCount;
    rows.push_back(std::move(row));
  }
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["log_date"] = logDate;
  body["entries"] = std::move(rows);
  return body;
}

}  // namespace hub::daily_logs
