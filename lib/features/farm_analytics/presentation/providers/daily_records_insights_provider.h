#pragma once
// The daily records insights of one farm and period: both windows' logs read
// whole, then the recording groups, computed once per load. Fetched when the
// page first watches a farm and period, dropped when no page does, fetched
// again on invalidate (retry, pull-to-refresh).

#include <cstdint>

#include "features/farm_analytics/data/daily_records_insights.h"
#include "platform/state/future_provider.h"

namespace hub::farm_analytics {

struct InsightsRequest {
  std::int64_t farmId = 0;
  int days = 30;
  bool operator==(const InsightsRequest&) const = default;
};

// Fails when either window's logs fail or a log's date is no date; a failed
// groups request only leaves the groups out.
engine::Task<DailyRecordsInsights> fetchDailyRecordsInsights(platform::Ref ref, InsightsRequest request);

inline const auto dailyRecordsInsightsProvider =
    platform::FutureProvider<DailyRecordsInsights>::family<InsightsRequest>(fetchDailyRecordsInsights, true);

// Invalidates the insights and waits for the new ones (a failure stays in the
// provider for the page to show).
engine::Task<void> refreshDailyRecordsInsights(platform::ProviderContainer* container, InsightsRequest request);

}  // namespace hub::farm_analytics
