#include "features/farms/presentation/providers/farm_list_notifier.h"

#include "core/offline/sync_table_changes.h"
#include "features/farms/data/farm_list_merge.h"
#include "features/farms/data/farm_list_service.h"
#include "features/farms/data/farm_offline_entities.h"

namespace hub::farms {

using nlohmann::json;

platform::ListSource<json, std::monostate> farmListSource(platform::Ref ref) {
  auto service = ref.watch(farmListServiceProvider);
  platform::ListSource<json, std::monostate> source;
  source.server = [service](std::monostate, int) -> engine::Task<platform::ListPage<json>> {
    auto asking = service->serverFarmsInOrder();
    auto farms = co_await asking;
    co_return platform::ListPage<json>{.rows = std::move(farms)};
  };
  source.local = [service](std::monostate) { return service->localFarms(); };
  source.merge = [](const std::monostate&, const std::vector<json>& local, std::vector<json> server) {
    return mergeFarmLists(local, server);
  };
  source.tables = {farmOfflineEntity().table};
  source.tableChanges = offline::syncTableChanges(ref);
  return source;
}

}  // namespace hub::farms
