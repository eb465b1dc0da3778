#include "features/ai/data/offline_ai_tools_service.h"

#include "core/ai/engines/insight_engine.h"
#include "core/offline/daily_farm_log_local_repository.h"

namespace hub::ai {

engine::Task<FarmInsightsView> OfflineAiToolsService::farmInsights(std::int64_t farmServerId) const {
  offline::DailyFarmLogLocalRepository logs;
  FarmInsightsView view;
  const auto cached = co_await logs.getByFarm(farmServerId);
  view.insights = InsightEngine().generate(cached);
  view.logDays = co_await logs.countDistinctLogDays(farmServerId);
  view.lastCacheAt = co_await logs.getLastCacheTime(farmServerId);
  co_return view;
}

engine::Task<MorningBriefingResult> OfflineAiToolsService::briefing(std::int64_t farmServerId) const {
  const auto context = co_await contexts_->buildForFarm(farmServerId);
  co_return BriefingEngine().generate(context.farmName, context.logs, context.insights);
}

}  // namespace hub::ai
