/*
 * Answers questions about one farm from the device's own repositories. Each query builds a
 * repository, starts its task and awaits it, while the farm's name is found by searching the list
 * of local farms.
 */
#include "features/ai/data/stored_farm_records.h"

#include "features/daily_logs/data/daily_farm_log_local_repository.h"
#include "features/farms/data/farm_local_repository.h"

namespace hub::ai {

engine::Task<std::vector<offline::LocalDailyFarmLog>> StoredFarmRecords::dailyLogs(
    std::int64_t farmServerId, std::optional<platform::DateTime> start, std::optional<platform::DateTime> end) const {
  // The repository is a local of the coroutine, so it stays alive in the frame until the awaited
  // read is done.
  offline::DailyFarmLogLocalRepository logs;
  auto reading = logs.getByFarm(farmServerId, start, end);
  co_return co_await reading;
}

engine::Task<std::int64_t> StoredFarmRecords::countDistinctLogDays(std::int64_t farmServerId) const {
  offline::DailyFarmLogLocalRepository logs;
  auto counting = logs.countDistinctLogDays(farmServerId);
  co_return co_await counting;
}

engine::Task<std::optional<platform::DateTime>> StoredFarmRecords::lastCacheTime(std::int64_t farmServerId) const {
  offline::DailyFarmLogLocalRepository logs;
  auto reading = logs.getLastCacheTime(farmServerId);
  co_return co_await reading;
}

engine::Task<std::optional<std::string>> StoredFarmRecords::farmName(std::int64_t farmServerId) const {
  offline::FarmLocalRepository farms;
  auto listing = farms.getAllLocal();
  // A row without a server id never matches; if several rows hold the id, the first in the list
  // wins.
  for (const auto& farm : co_await listing)
    if (farm.serverId && *farm.serverId == farmServerId) co_return farm.name;
  co_return std::nullopt;
}

}  // namespace hub::ai
