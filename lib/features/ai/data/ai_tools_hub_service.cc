/*
 * Prepares the tools hub in one pass: it opens the local database, refreshes the cached farms,
 * picks one, backfills its logs and builds its context. The order matters, because later steps
 * read what earlier ones stored. Being offline is remembered rather than treated as a failure at
 * once, so that cached data can still serve.
 */
#include "features/ai/data/ai_tools_hub_service.h"

#include "core/offline/local_database.h"
#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "core/offline/sync_state.h"
#include "features/daily_logs/data/daily_log_pull.h"
#include "features/farms/data/farm_catch_up.h"
#include "features/farms/data/farm_local_repository.h"

namespace hub::ai {

AiToolsHubService::AiToolsHubService(std::shared_ptr<offline::SyncService> sync,
                                     std::shared_ptr<LocalDataContextService> contexts)
    : sync_(std::move(sync)), contexts_(std::move(contexts)) {}

engine::Task<AiToolsHubData> AiToolsHubService::prepare(std::optional<std::int64_t> farmId) const {
  if (!co_await offline::LocalDatabase::ensureInitialized())
    throw AiToolsHubError("Local database could not be opened. Restart the app.\n" +
                          offline::LocalDatabase::lastError().value_or(""));
  bool offline = false;
  try {
    co_await farms::ensureFarmsCachedFromServer(*sync_);
  } catch (const offline::SyncStateError& e) {
    // Only the error's text tells being offline from other sync state errors, so a change to that
    // text would turn offline use into a failure.
    if (std::string(e.what()) != "offline") throw;
    offline = true;
  }
  AiToolsHubData data;
  offline::FarmLocalRepository farms;
  for (const auto& farm : co_await farms.getAllLocal())
    if (farm.serverId) data.farms.emplace_back(*farm.serverId, farm.name);
  if (farmId) {
    // A requested id wins over the list and is used as given; without one the first listed farm is
    // taken. With neither, the error text depends on whether the farms could be refreshed.
    data.selectedFarmId = *farmId;
  } else if (!data.farms.empty()) {
    data.selectedFarmId = data.farms.front().first;
  } else {
    throw AiToolsHubError(offline ? kAiToolsOfflineText : kAiToolsNoFarmsText);
  }
  // Has to finish before the context is built, or the context would miss the logs just fetched.
  if (!offline) co_await daily_logs::backfillDailyLogsForFarm(*sync_, data.selectedFarmId);
  data.context = co_await contexts_->buildForFarm(data.selectedFarmId);
  // Offline, the tools are worth offering only over logs already cached.
  if (offline && data.context.distinctLogDays == 0) throw AiToolsHubError(kAiToolsOfflineText);
  data.offlineFromCache = offline;
  co_return data;
}

std::shared_ptr<AiToolsHubService> createAiToolsHubService(platform::Ref ref) {
  return std::make_shared<AiToolsHubService>(ref.watch(offline::syncServiceProvider),
                                             ref.watch(localDataContextServiceProvider));
}

}  // namespace hub::ai
