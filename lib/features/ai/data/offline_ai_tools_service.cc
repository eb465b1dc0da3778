/*
 * Answers the on-device tool screens from cached daily logs, read either directly or through the
 * farm's local data context, and hands them to engines created for the call. The copilot methods
 * instead look at which packs are installed before warning or warming up. No results are kept
 * between calls.
 */
#include "features/ai/data/offline_ai_tools_service.h"

#include "core/ai/engines/insight_engine.h"
#include "core/ai/services/device_memory.h"
#include "features/daily_logs/data/daily_farm_log_local_repository.h"

namespace hub::ai {

engine::Task<FarmInsightsView> OfflineAiToolsService::farmInsights(std::int64_t farmServerId) const {
  offline::DailyFarmLogLocalRepository logs;
  FarmInsightsView view;
  const auto cached = co_await logs.getByFarm(farmServerId);
  view.insights = InsightEngine().generate(cached);
  // Counts days, not rows: ten logs spread over seven days give 7.
  view.logDays = co_await logs.countDistinctLogDays(farmServerId);
  view.lastCacheAt = co_await logs.getLastCacheTime(farmServerId);
  co_return view;
}

engine::Task<MorningBriefingResult> OfflineAiToolsService::briefing(std::int64_t farmServerId) const {
  const auto context = co_await contexts_->buildForFarm(farmServerId);
  // The insights come ready-made with the context, so they are not generated again here.
  co_return BriefingEngine().generate(context.farmName, context.logs, context.insights);
}

engine::Task<OfflineForecastResult> OfflineAiToolsService::forecast(std::int64_t farmServerId) const {
  offline::DailyFarmLogLocalRepository logs;
  const auto cached = co_await logs.getByFarm(farmServerId);
  co_return ForecastEngine().forecast(cached);
}

engine::Task<AskFarmResult> OfflineAiToolsService::ask(std::int64_t farmServerId, std::string question) const {
  offline::DailyFarmLogLocalRepository logs;
  // The two empty arguments leave the bounds open, and the last one limits the rows in the query
  // itself, so older logs are never loaded.
  const auto recent =
      co_await logs.getByFarm(farmServerId, std::nullopt, std::nullopt, std::int64_t(AskFarmEngine::kRecentRows));
  co_return AskFarmEngine().ask(recent, question);
}

engine::Task<LocalDataContext> OfflineAiToolsService::copilotContext(std::int64_t farmServerId) const {
  auto building = contexts_->buildForFarm(farmServerId);
  co_return co_await building;
}

engine::Task<std::optional<std::string>> OfflineAiToolsService::copilotMemoryHint() const {
  auto full = packs_->isInstalled("copilot_llm_v1");
  const bool hasFull = co_await full;
  auto compact = packs_->isInstalled("copilot_llm_compact_v1");
  const bool hasCompact = co_await compact;
  // The flag is true only when the full pack is installed without the compact one; with both, or
  // with neither, it is false.
  auto warning = DeviceMemory::copilotUiWarning(hasFull && !hasCompact);
  co_return co_await warning;
}

engine::Task<void> OfflineAiToolsService::warmUpCopilot() const {
  auto full = packs_->isInstalled("copilot_llm_v1");
  const bool hasFull = co_await full;
  auto compact = packs_->isInstalled("copilot_llm_compact_v1");
  const bool hasCompact = co_await compact;
  // Either pack is enough to warm up; with neither, the copilot service is not touched.
  if (!hasFull && !hasCompact) co_return;
  auto warming = copilot_->warmUp();
  co_await warming;
}

// Makes no pack check, so it also runs the release when warmUpCopilot returned early.
engine::Task<void> OfflineAiToolsService::releaseCopilot() const {
  auto releasing = copilot_->releasePage();
  co_await releasing;
}

}  // namespace hub::ai
