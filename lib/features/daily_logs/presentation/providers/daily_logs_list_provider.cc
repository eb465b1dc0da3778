#include "features/daily_logs/presentation/providers/daily_logs_list_provider.h"

#include "core/offline/sync_table_changes.h"
#include "features/daily_logs/data/daily_farm_log_offline_service.h"
#include "features/farms/data/farm_offline_entities.h"

namespace hub::daily_logs {

namespace {

// The cached copies of the server's logs, which a pass's pull writes.
constexpr const char* kCachedLogsTable = "daily_farm_logs";

engine::Task<platform::ListPage<DailyLogEntry>> logsPage(std::shared_ptr<DailyFarmLogOfflineService> service,
                                                         DailyLogListQuery query, int page) {
  auto fetching = service->listLogs(query.farmId, page, kDailyLogsPageSize, query.group);
  DailyLogListPage answer = co_await fetching;
  const bool more = static_cast<std::int64_t>(page) * kDailyLogsPageSize < answer.total;
  co_return platform::ListPage<DailyLogEntry>{
      .rows = std::move(answer.records), .total = answer.total, .hasMore = more};
}

}  // namespace

platform::ListSource<DailyLogEntry, DailyLogListQuery> dailyLogListSource(platform::Ref ref) {
  auto service = ref.watch(dailyFarmLogOfflineServiceProvider);
  platform::ListSource<DailyLogEntry, DailyLogListQuery> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service](DailyLogListQuery query, int page) { return logsPage(service, std::move(query), page); };
  source.tables = {farms::dailyFarmLogOutboxOfflineEntity().table, kCachedLogsTable};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::daily_logs
