/*
 * Wires the farm list service into a generic list source: one function for the server's farms, one
 * for the device's, one to merge them.
 */
#include "features/farms/presentation/providers/farm_list_notifier.h"

#include "core/offline/sync_table_changes.h"
#include "features/farms/data/farm_list_service.h"
#include "features/farms/data/farm_offline_entities.h"

namespace hub::farms {

platform::ListSource<FarmListEntry, std::monostate> farmListSource(platform::Ref ref) {
  auto service = ref.watch(farmListServiceProvider);
  platform::ListSource<FarmListEntry, std::monostate> source;
  // The page number is ignored because the service returns the whole list in one answer. The
  // captured service stays usable in later calls.
  source.server = [service](std::monostate, int) -> engine::Task<platform::ListPage<FarmListEntry>> {
    auto asking = service->serverFarmEntries();
    auto farms = co_await asking;
    co_return platform::ListPage<FarmListEntry>{.rows = std::move(farms)};
  };
  source.local = [service](std::monostate) { return service->localFarmEntries(); };
  source.merge = [](const std::monostate&, const std::vector<FarmListEntry>& local, std::vector<FarmListEntry> server) {
    return mergeFarmEntries(local, server);
  };
  // Names the table whose changes concern this list; tableChanges supplies the notices.
  source.tables = {farmOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::farms
