#include "features/farm_analytics/presentation/providers/daily_records_insights_provider.h"

#include "features/farm_analytics/data/farm_record_pages.h"
#include "features/farm_records/data/recording_groups_service.h"

namespace hub::farm_analytics {

using nlohmann::json;

engine::Task<DailyRecordsInsights> fetchDailyRecordsInsights(platform::Ref ref, InsightsRequest request) {
  const auto windows = insightWindows(platform::DateTime::now(), request.days);
  // One request after the other, as the back end sees them from the page.
  auto pages = ref.read(farmRecordPagesProvider);
  auto current = co_await pages->dailyLogs(request.farmId, windows.current);
  auto previous = co_await pages->dailyLogs(request.farmId, windows.previous);
  std::vector<json> groups;
  try {
    auto listing = ref.read(farm_records::recordingGroupsServiceProvider)->list(request.farmId);
    for (auto& group : co_await listing) groups.push_back(std::move(group.raw));
  } catch (...) {
    // The page shows the logs without groups.
    groups.clear();
  }
  co_return computeDailyRecordsInsights(windows, current, previous, groups);
}

engine::Task<void> refreshDailyRecordsInsights(platform::ProviderContainer* container, InsightsRequest request) {
  container->invalidate(dailyRecordsInsightsProvider(request));
  try {
    auto waiting = platform::awaitValue(container, dailyRecordsInsightsProvider(request));
    co_await waiting;
  } catch (...) {
  }
}

}  // namespace hub::farm_analytics
