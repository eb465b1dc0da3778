#pragma once
// What the egg, feed, extended records, advanced analytics and forecasting
// pages show, one provider family each keyed by the farm and the period.
// The page watches the member of its current period only, so a load of an
// earlier period that ends late is never shown, and each is dropped once no
// page watches it (a load that ends after the page closed leaves nothing).

#include <cstdint>

#include "features/farm_analytics/data/egg_production_analytics.h"
#include "features/farm_analytics/data/extended_records_analytics.h"
#include "features/farm_analytics/data/feed_efficiency_analytics.h"
#include "features/farm_analytics/data/server_analytics.h"
#include "features/farm_analytics/presentation/providers/daily_records_insights_provider.h"
#include "platform/state/future_provider.h"

namespace hub::farm_analytics {

// InsightsRequest: the farm and the period in days.
engine::Task<EggProductionAnalytics> fetchEggProductionAnalytics(platform::Ref ref, InsightsRequest request);
engine::Task<FeedEfficiencyAnalytics> fetchFeedEfficiency(platform::Ref ref, InsightsRequest request);
engine::Task<AdvancedAnalytics> fetchAdvancedAnalytics(platform::Ref ref, InsightsRequest request);
engine::Task<Forecast> fetchForecast(platform::Ref ref, InsightsRequest request);

struct ExtendedRecordsRequest {
  std::int64_t farmId = 0;
  ExtendedFarmRecordsKind kind = ExtendedFarmRecordsKind::incubator;
  int days = 90;
  bool operator==(const ExtendedRecordsRequest&) const = default;
};

struct ExtendedRecordsView {
  std::string banner;
  ExtendedRecordsSummary summary;
};
engine::Task<ExtendedRecordsView> fetchExtendedRecords(platform::Ref ref, ExtendedRecordsRequest request);

inline const auto eggProductionAnalyticsProvider =
    platform::FutureProvider<EggProductionAnalytics>::family<InsightsRequest>(fetchEggProductionAnalytics, true);
inline const auto feedEfficiencyProvider =
    platform::FutureProvider<FeedEfficiencyAnalytics>::family<InsightsRequest>(fetchFeedEfficiency, true);
inline const auto extendedRecordsProvider =
    platform::FutureProvider<ExtendedRecordsView>::family<ExtendedRecordsRequest>(fetchExtendedRecords, true);
inline const auto advancedAnalyticsProvider =
    platform::FutureProvider<AdvancedAnalytics>::family<InsightsRequest>(fetchAdvancedAnalytics, true);
inline const auto forecastProvider = platform::FutureProvider<Forecast>::family<InsightsRequest>(fetchForecast, true);

// Invalidates `provider` and waits for its new value (a failure stays in the
// provider for the page to show): the pull-down refresh.
template <typename P>
engine::Task<void> reloadAnalytics(platform::ProviderContainer* container, P provider) {
  container->invalidate(provider);
  try {
    auto waiting = platform::awaitValue(container, provider);
    co_await waiting;
  } catch (...) {
  }
}

}  // namespace hub::farm_analytics
