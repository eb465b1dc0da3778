/*
 * Tells the list notifier how to load a farm's logs and which sync table concerns them, with
 * logsOf wrapping the service's answer as a list page.
 */
#include "features/farm_detail/presentation/providers/farm_logs_list_provider.h"

#include "core/offline/sync_table_changes.h"
#include "features/farm_detail/data/farm_logs_service.h"
#include "features/farms/data/farm_offline_entities.h"

namespace hub::farm_detail {

namespace {

engine::Task<platform::ListPage<FarmLog>> logsOf(std::shared_ptr<FarmLogsService> service, std::int64_t farmId) {
  auto request = service->listLogs(farmId);
  auto logs = co_await request;
  co_return platform::ListPage<FarmLog>{.rows = std::move(logs)};
}

}  // namespace

platform::ListSource<FarmLog, std::int64_t> farmLogsSource(platform::Ref ref) {
  auto service = ref.watch(farmLogsServiceProvider);
  platform::ListSource<FarmLog, std::int64_t> source;
  // The page number is ignored, because a single listLogs answer is taken as the whole list; the
  // page's paging fields keep their defaults.
  source.server = [service](std::int64_t farmId, int) { return logsOf(service, farmId); };
  source.tables = {farms::farmLogOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::farm_detail
