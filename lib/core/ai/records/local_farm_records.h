#pragma once
// LocalFarmRecords: what the on-device tools read of the local store about a
// farm: its cached daily logs and its name. The farms' and the daily logs'
// features own those rows and their tables; the start hands their reader over
// (installLocalFarmRecords, app/offline_entity_registry.cc), so the tools name
// no table of theirs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/offline/local_daily_farm_log.h"
#include "engine/async/task.h"
#include "platform/intl/date_time.h"

namespace hub::ai {

class LocalFarmRecords {
 public:
  virtual ~LocalFarmRecords() = default;
  // The farm's cached logs, newest day first; both bounds include their day.
  // None without a database; a failing local query fails the call.
  virtual engine::Task<std::vector<offline::LocalDailyFarmLog>> dailyLogs(
      std::int64_t farmServerId, std::optional<platform::DateTime> start,
      std::optional<platform::DateTime> end) const = 0;
  // Over the farm's whole cache.
  virtual engine::Task<std::int64_t> countDistinctLogDays(std::int64_t farmServerId) const = 0;
  virtual engine::Task<std::optional<platform::DateTime>> lastCacheTime(std::int64_t farmServerId) const = 0;
  // The name of the account's farm with that server id, none when the device
  // holds no such farm.
  virtual engine::Task<std::optional<std::string>> farmName(std::int64_t farmServerId) const = 0;
};

// Makes `records` (which outlives every read) the reader of the tools.
void installLocalFarmRecords(const LocalFarmRecords& records);
// The installed reader; before any install, one that holds nothing.
const LocalFarmRecords& localFarmRecords();

}  // namespace hub::ai
