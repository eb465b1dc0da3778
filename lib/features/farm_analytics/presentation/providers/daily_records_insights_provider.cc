#include "features/farm_analytics/presentation/providers/daily_records_insights_provider.h"

#include "core/network/farm_paths.h"
#include "features/farm_records/data/recording_groups_service.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_analytics {

using nlohmann::json;

namespace {

engine::Task<std::vector<json>> fetchLogs(platform::Ref ref, std::int64_t farmId, DayWindow window) {
  auto fetching =
      analytics::fetchAllPagedFarmItems(ref, farm_paths::child(farmId, "daily-logs"),
                                        {{"start_date", window.startParameter()}, {"end_date", window.endParameter()}});
  co_return co_await fetching;
}

}  // namespace

engine::Task<DailyRecordsInsights> fetchDailyRecordsInsights(platform::Ref ref, InsightsRequest request) {
  const auto windows = insightWindows(platform::DateTime::now(), request.days);
  // One request after the other, as the back end sees them from the page.
  auto current = co_await fetchLogs(ref, request.farmId, windows.current);
  auto previous = co_await fetchLogs(ref, request.farmId, windows.previous);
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
