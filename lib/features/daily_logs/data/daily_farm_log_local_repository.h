#pragma once
// DailyFarmLogLocalRepository: the read cache of the server's daily farm logs
// (`daily_farm_logs`), written from server answers and read by farm and day.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/offline/local_daily_farm_log.h"
#include "engine/async/task.h"

namespace hub::offline {

class DailyFarmLogLocalRepository {
 public:
  // Stores one server record, replacing the cached log of the same server
  // id. Throws LocalRowError for a record that cannot be cached. Nothing
  // without a database.
  engine::Task<void> upsertFromServer(nlohmann::json record) const;
  // Stores every record in one transaction; one record that cannot be cached
  // fails the call before anything of the batch is written.
  engine::Task<void> upsertBatch(std::vector<nlohmann::json> records) const;
  // Forgets the cached log of a record deleted at the server, so that it
  // cannot be opened (and saved back) from this device. Nothing without a
  // database.
  engine::Task<void> removeByServerId(std::int64_t serverId) const;
  // The farm's logs, newest day first; both bounds include their day.
  engine::Task<std::vector<LocalDailyFarmLog>> getByFarm(std::int64_t farmServerId,
                                                         std::optional<platform::DateTime> startDate = {},
                                                         std::optional<platform::DateTime> endDate = {},
                                                         std::optional<std::int64_t> limit = {}) const;
  engine::Task<std::int64_t> countDistinctLogDays(std::int64_t farmServerId) const;
  engine::Task<std::optional<platform::DateTime>> getLastCacheTime(std::int64_t farmServerId) const;
};

}  // namespace hub::offline
