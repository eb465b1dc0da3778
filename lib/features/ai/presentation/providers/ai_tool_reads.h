#pragma once
// The AI tool screens' reads, one record each: the tools hub for a farm
// asked for (none: the one picked last) and each farm's device reads. A
// rebuild (retry, refresh, another farm) drops the answer of a read it
// supersedes, so the read started last is what shows.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/offline/health_scan_history_entry.h"
#include "features/ai/data/ai_tools_hub_service.h"
#include "features/ai/data/offline_ai_tools_service.h"
#include "platform/state/future_provider.h"

namespace hub::ai {

engine::Task<AiToolsHubData> prepareAiToolsHub(platform::Ref ref, std::optional<std::int64_t> farmId);
engine::Task<FarmInsightsView> readFarmInsights(platform::Ref ref, std::int64_t farmId);
engine::Task<MorningBriefingResult> readBriefing(platform::Ref ref, std::int64_t farmId);
engine::Task<OfflineForecastResult> readForecast(platform::Ref ref, std::int64_t farmId);
engine::Task<std::vector<offline::HealthScanHistoryEntry>> readHealthScanHistory(platform::Ref ref,
                                                                                 std::int64_t farmId);

inline const auto aiToolsHubProvider =
    platform::FutureProvider<AiToolsHubData>::family<std::optional<std::int64_t>>(prepareAiToolsHub, true);
inline const auto farmInsightsProvider =
    platform::FutureProvider<FarmInsightsView>::family<std::int64_t>(readFarmInsights, true);
inline const auto briefingProvider =
    platform::FutureProvider<MorningBriefingResult>::family<std::int64_t>(readBriefing, true);
inline const auto forecastProvider =
    platform::FutureProvider<OfflineForecastResult>::family<std::int64_t>(readForecast, true);
inline const auto healthScanHistoryProvider =
    platform::FutureProvider<std::vector<offline::HealthScanHistoryEntry>>::family<std::int64_t>(readHealthScanHistory,
                                                                                                 true);

}  // namespace hub::ai
