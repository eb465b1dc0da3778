/*
 * Runs the loads behind the analytics providers. Egg, feed and extended records are read through
 * services and worked out on the device over a window of days ending in the present; advanced
 * analytics and forecasts are asked of the analytics service and parsed from its JSON. A failure
 * in either is not caught here and passes to whoever awaits the task.
 */
#include "features/farm_analytics/presentation/providers/farm_analytics_providers.h"

#include "features/farm_analytics/data/farm_analytics_service.h"
#include "features/farm_analytics/data/farm_record_pages.h"
#include "features/farm_analytics/data/on_device_analytics_loads.h"

namespace hub::farm_analytics {

namespace {

// insightWindows also yields another window for comparison, which these pages do not need.
DayWindow windowOf(int days) { return insightWindows(platform::DateTime::now(), days).current; }

}  // namespace

engine::Task<EggProductionAnalytics> fetchEggProductionAnalytics(platform::Ref ref, InsightsRequest request) {
  // Taken once before the wait, so that the rows are computed over the same days they were fetched
  // for, even if midnight passes meanwhile.
  const DayWindow window = windowOf(request.days);
  auto fetching = ref.read(farmRecordPagesProvider)->dailyLogs(request.farmId, window);
  auto rows = co_await fetching;
  co_return computeEggProductionAnalytics(window, rows);
}

engine::Task<FeedEfficiencyAnalytics> fetchFeedEfficiency(platform::Ref ref, InsightsRequest request) {
  auto loading = loadFeedEfficiency(ref.read(farmRecordPagesProvider), ref.read(feed_records::feedLotServiceProvider),
                                    request.farmId, windowOf(request.days));
  co_return co_await loading;
}

engine::Task<ExtendedRecordsView> fetchExtendedRecords(platform::Ref ref, ExtendedRecordsRequest request) {
  const DayWindow window = windowOf(request.days);
  // Every record on file; the window is applied here, not by the back end.
  auto fetching =
      ref.read(farmRecordPagesProvider)->allRecords(request.farmId, extendedKindInfo(request.kind).collection);
  auto records = co_await fetching;
  // Summary and banner share one window, and the banner's counts come from the summary, so the
  // sentence and the figures below it agree.
  ExtendedRecordsView view;
  view.summary = summarizeExtendedRecords(request.kind, window, records);
  view.banner = extendedBannerText(window, request.days, view.summary.onFile, view.summary.inWindow);
  co_return view;
}

engine::Task<AdvancedAnalytics> fetchAdvancedAnalytics(platform::Ref ref, InsightsRequest request) {
  auto service = ref.read(farmAnalyticsServiceProvider);
  auto asking = service->getAdvancedAnalytics(request.farmId, request.days);
  co_return AdvancedAnalytics::fromJson(co_await asking);
}

engine::Task<Forecast> fetchForecast(platform::Ref ref, InsightsRequest request) {
  auto service = ref.read(farmAnalyticsServiceProvider);
  auto asking = service->getForecast(request.farmId, request.days);
  co_return Forecast::fromJson(co_await asking);
}

}  // namespace hub::farm_analytics
