#include "core/ai/services/local_data_context_service.h"

namespace hub::ai {

using platform::DateTime;

engine::Task<LocalDataContext> LocalDataContextService::buildForFarm(std::int64_t farmServerId) const {
  const DateTime now = DateTime::now();
  // getByFarm admits the whole day of its start bound: the first admitted day
  // is today − 89, counted on the calendar so that a DST change keeps 90 days.
  const DateTime start = now.addDays(-(kContextDays - 1)).startOfDay();
  LocalDataContext context;
  auto reading = logs_.getByFarm(farmServerId, start, now);
  context.logs = co_await reading;

  auto listing = farms_.getAllLocal();
  const auto farms = co_await listing;
  context.farmName = "Farm #" + std::to_string(farmServerId);
  for (const auto& farm : farms)
    if (farm.serverId && *farm.serverId == farmServerId) {
      context.farmName = farm.name;
      break;
    }

  auto cacheTime = logs_.getLastCacheTime(farmServerId);
  context.lastCacheAt = co_await cacheTime;
  auto counting = logs_.countDistinctLogDays(farmServerId);
  context.distinctLogDays = co_await counting;
  context.insights = insights_.generate(context.logs);
  co_return context;
}

}  // namespace hub::ai
