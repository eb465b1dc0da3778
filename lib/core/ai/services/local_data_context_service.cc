#include "core/ai/services/local_data_context_service.h"

#include "core/ai/records/local_farm_records.h"

namespace hub::ai {

using platform::DateTime;

engine::Task<LocalDataContext> LocalDataContextService::buildForFarm(std::int64_t farmServerId) const {
  const DateTime now = DateTime::now();
  // dailyLogs admits the whole day of its start bound: the first admitted day
  // is today − 89, counted on the calendar so that a DST change keeps 90 days.
  const DateTime start = now.addDays(-(kContextDays - 1)).startOfDay();
  const LocalFarmRecords& records = localFarmRecords();
  LocalDataContext context;
  auto reading = records.dailyLogs(farmServerId, start, now);
  context.logs = co_await reading;

  auto naming = records.farmName(farmServerId);
  context.farmName = (co_await naming).value_or("Farm #" + std::to_string(farmServerId));

  auto cacheTime = records.lastCacheTime(farmServerId);
  context.lastCacheAt = co_await cacheTime;
  auto counting = records.countDistinctLogDays(farmServerId);
  context.distinctLogDays = co_await counting;
  context.insights = insights_.generate(context.logs);
  co_return context;
}

}  // namespace hub::ai
