/*
 * Carries out the reads behind the providers of the AI tool screens. A provider family calls its
 * function with the key, a farm id or for the hub an optional one, and the function passes it to
 * the service it reads from the ref. Nothing is caught here, so a failing service call reaches
 * whoever awaits the task.
 */
#include "features/ai/presentation/providers/ai_tool_reads.h"

#include "features/ai/data/health_scan_service.h"

namespace hub::ai {

// An empty farm id is passed on as it is; the choice of a farm is left to the service.
engine::Task<AiToolsHubData> prepareAiToolsHub(platform::Ref ref, std::optional<std::int64_t> farmId) {
  auto service = ref.read(aiToolsHubServiceProvider);
  auto preparing = service->prepare(farmId);
  co_return co_await preparing;
}

engine::Task<FarmInsightsView> readFarmInsights(platform::Ref ref, std::int64_t farmId) {
  auto service = ref.read(offlineAiToolsServiceProvider);
  auto reading = service->farmInsights(farmId);
  co_return co_await reading;
}

engine::Task<MorningBriefingResult> readBriefing(platform::Ref ref, std::int64_t farmId) {
  auto service = ref.read(offlineAiToolsServiceProvider);
  auto reading = service->briefing(farmId);
  co_return co_await reading;
}

engine::Task<OfflineForecastResult> readForecast(platform::Ref ref, std::int64_t farmId) {
  auto service = ref.read(offlineAiToolsServiceProvider);
  auto reading = service->forecast(farmId);
  co_return co_await reading;
}

// The only read here that goes to the health scan service; the service stays in the coroutine's
// frame until the history has arrived.
engine::Task<std::vector<offline::HealthScanHistoryEntry>> readHealthScanHistory(platform::Ref ref,
                                                                                 std::int64_t farmId) {
  auto service = ref.read(healthScanServiceProvider);
  auto reading = service->scanHistory(farmId);
  co_return co_await reading;
}

}  // namespace hub::ai
