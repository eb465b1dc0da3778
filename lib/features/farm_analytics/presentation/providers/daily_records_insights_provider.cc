/*
 * Loads the daily records insights through the record pages and recording groups services, and
 * reloads them on request by dropping the held value and awaiting the next one.
 */
#include "features/farm_analytics/presentation/providers/daily_records_insights_provider.h"

#include "features/farm_analytics/data/on_device_analytics_loads.h"

namespace hub::farm_analytics {

engine::Task<DailyRecordsInsights> fetchDailyRecordsInsights(platform::Ref ref, InsightsRequest request) {
  auto loading = loadDailyRecordsInsights(ref.read(farmRecordPagesProvider),
                                          ref.read(farm_records::recordingGroupsServiceProvider), request.farmId,
                                          insightWindows(platform::DateTime::now(), request.days));
  co_return co_await loading;
}

engine::Task<void> refreshDailyRecordsInsights(platform::ProviderContainer* container, InsightsRequest request) {
  // Has to come before the wait, which could otherwise end at once with the old value.
  container->invalidate(dailyRecordsInsightsProvider(request));
  try {
    auto waiting = platform::awaitValue(container, dailyRecordsInsightsProvider(request));
    co_await waiting;
  } catch (...) {
  }
}

}  // namespace hub::farm_analytics
