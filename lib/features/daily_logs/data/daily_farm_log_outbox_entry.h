#pragma once
// DailyFarmLogOutboxEntry: what callers see of one row of the daily-log
// outbox (`daily_farm_log_outbox`).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/sync_status.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

struct DailyFarmLogOutboxEntry {
  std::string localId;
  std::optional<std::int64_t> serverId;
  // Local midnight of the log's day.
  platform::DateTime logDate;
  // The daily-log request body as the form built it (an object; empty when
  // the stored text is not one).
  nlohmann::json payload = nlohmann::json::object();
  SyncStatus syncStatus = SyncStatus::pending;

  // Throws LocalRowError for a row without its required columns.
  static DailyFarmLogOutboxEntry fromRow(const nlohmann::json& row);
};

}  // namespace hub::offline
