#pragma once
// StoredFarmRecords: the on-device tools' reader of the local store
// (core/ai/records/local_farm_records.h) on the farms' and the daily logs'
// repositories; the start installs it.

#include "core/ai/records/local_farm_records.h"

namespace hub::ai {

class StoredFarmRecords : public LocalFarmRecords {
 public:
  engine::Task<std::vector<offline::LocalDailyFarmLog>> dailyLogs(std::int64_t farmServerId,
                                                                  std::optional<platform::DateTime> start,
                                                                  std::optional<platform::DateTime> end) const override;
  engine::Task<std::int64_t> countDistinctLogDays(std::int64_t farmServerId) const override;
  engine::Task<std::optional<platform::DateTime>> lastCacheTime(std::int64_t farmServerId) const override;
  // The most recently updated live farm row that holds the server id.
  engine::Task<std::optional<std::string>> farmName(std::int64_t farmServerId) const override;
};

}  // namespace hub::ai
