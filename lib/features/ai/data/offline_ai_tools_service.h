#pragma once
// OfflineAiToolsService: the local reads behind the on-device tool screens.
// It never calls the back end; a failing local query fails the call.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/engines/ask_farm_engine.h"
#include "core/ai/engines/briefing_engine.h"
#include "core/ai/engines/farm_insight.h"
#include "core/ai/engines/forecast_engine.h"
#include "core/ai/packs/ai_pack_manager.h"
#include "core/ai/services/local_data_context_service.h"
#include "core/ai/services/platform_ai_services.h"
#include "engine/async/task.h"
#include "platform/intl/date_time.h"
#include "platform/state/provider.h"

namespace hub::ai {

struct FarmInsightsView {
  std::vector<FarmInsight> insights;
  std::int64_t logDays = 0;
  std::optional<platform::DateTime> lastCacheAt;

  // Nothing worth a card: no insight, or only the "no_data" one.
  bool isEmpty() const { return insights.empty() || (insights.size() == 1 && insights.front().type == "no_data"); }
};

class OfflineAiToolsService {
 public:
  OfflineAiToolsService(std::shared_ptr<LocalDataContextService> contexts, std::shared_ptr<AIPackManager> packs,
                        std::shared_ptr<FarmCopilotService> copilot)
      : contexts_(std::move(contexts)), packs_(std::move(packs)), copilot_(std::move(copilot)) {}
  // Every cached log of the farm (no bounds), the insights over them and the cache figures.
  engine::Task<FarmInsightsView> farmInsights(std::int64_t farmServerId) const;
  // The morning briefing over the farm's local data context.
  engine::Task<MorningBriefingResult> briefing(std::int64_t farmServerId) const;
  // The 14-day projection over every cached log of the farm.
  engine::Task<OfflineForecastResult> forecast(std::int64_t farmServerId) const;
  // The question, as typed, over the farm's 90 newest cached logs.
  engine::Task<AskFarmResult> ask(std::int64_t farmServerId, std::string question) const;

  // The copilot screen's start-up pieces, each run on its own.
  engine::Task<LocalDataContext> copilotContext(std::int64_t farmServerId) const;
  // The memory warning, none when the machine and the installed packs suit the copilot.
  engine::Task<std::optional<std::string>> copilotMemoryHint() const;
  // Warms the copilot up when one of its packs is installed.
  engine::Task<void> warmUpCopilot() const;
  engine::Task<void> releaseCopilot() const;

 private:
  std::shared_ptr<LocalDataContextService> contexts_;
  std::shared_ptr<AIPackManager> packs_;
  std::shared_ptr<FarmCopilotService> copilot_;
};

inline const auto offlineAiToolsServiceProvider = platform::Provider<std::shared_ptr<OfflineAiToolsService>>(
    [](platform::Ref ref) {
      return std::make_shared<OfflineAiToolsService>(ref.watch(localDataContextServiceProvider),
                                                     ref.watch(aiPackManagerProvider),
                                                     ref.watch(farmCopilotServiceProvider));
    },
    "offlineAiToolsServiceProvider");

}  // namespace hub::ai
