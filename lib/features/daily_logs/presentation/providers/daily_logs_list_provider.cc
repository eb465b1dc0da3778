/*
 * Supplies the daily records list with its pages, read through the offline service for the query's
 * farm and group, and names the outbox and read-cache tables whose sync changes concern it.
 */
#include "features/daily_logs/presentation/providers/daily_logs_list_provider.h"

#include "core/offline/sync_table_changes.h"
#include "features/daily_logs/data/daily_farm_log_offline_service.h"
#include "features/daily_logs/data/daily_farm_log_outbox_offline_entity.h"
#include "features/daily_logs/data/daily_farm_log_read_cache.h"

namespace hub::daily_logs {

namespace {

engine::Task<platform::ListPage<DailyLogEntry>> logsPage(std::shared_ptr<DailyFarmLogOfflineService> service,
                                                         DailyLogListQuery query, int page) {
  auto fetching = service->listLogs(query.farmId, page, kDailyLogsPageSize, query.group);
  DailyLogListPage answer = co_await fetching;
  // Compares the records up to the end of this page with the total: of 50 records at 24 a page,
  // page 2 gives 48 < 50, so more follow, while page 3 gives 72 and ends the list. The cast widens
  // before multiplying.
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
  source.tables = {dailyFarmLogOutboxOfflineEntity().table, dailyFarmLogReadCache().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::daily_logs
