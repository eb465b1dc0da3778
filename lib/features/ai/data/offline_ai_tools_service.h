#pragma once
// OfflineAiToolsService: the local reads behind the on-device tool screens.
// It never calls the back end; a failing local query fails the call.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/ai/engines/briefing_engine.h"
#include "core/ai/engines/farm_insight.h"
#include "core/ai/services/local_data_context_service.h"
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
  explicit OfflineAiToolsService(std::shared_ptr<LocalDataContextService> contexts) : contexts_(std::move(contexts)) {}
  // Every cached log of the farm (no bounds), the insights over them and the cache figures.
  engine::Task<FarmInsightsView> farmInsights(std::int64_t farmServerId) const;
  // The morning briefing over the farm's local data context.
  engine::Task<MorningBriefingResult> briefing(std::int64_t farmServerId) const;

 private:
  std::shared_ptr<LocalDataContextService> contexts_;
};

inline const auto offlineAiToolsServiceProvider = platform::Provider<std::shared_ptr<OfflineAiToolsService>>(
    [](platform::Ref ref) {
      return std::make_shared<OfflineAiToolsService>(ref.watch(localDataContextServiceProvider));
    },
    "offlineAiToolsServiceProvider");

}  // namespace hub::ai
