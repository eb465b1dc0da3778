#pragma once
// What the farm screen's tabs show, by farm: fetched when a tab first
// watches it, dropped when none does (a tab shown again fetches afresh),
// fetched again on invalidate.

#include <cstdint>
#include <optional>
#include <vector>

#include "features/farm_detail/data/daily_egg_bars.h"
#include "features/farm_detail/data/farm_dashboard.h"
#include "features/farm_detail/data/health_metric.h"
#include "platform/state/future_provider.h"

namespace hub::farm_detail {

// The farm's dashboard summary; none when the answer was empty.
engine::Task<std::optional<FarmDashboard>> fetchFarmDashboard(platform::Ref ref, std::int64_t farmId);
inline const auto farmDashboardProvider =
    platform::FutureProvider<std::optional<FarmDashboard>>::family<std::int64_t>(fetchFarmDashboard, true);

// The analytics tab: the dashboard summary (every default when the answer
// was empty) and the week's egg bars from the daily logs of the analytics
// window. Fails when either request fails.
struct FarmAnalytics {
  FarmDashboard dashboard;
  std::vector<DailyEggBar> bars;
};
engine::Task<FarmAnalytics> fetchFarmAnalytics(platform::Ref ref, std::int64_t farmId);
inline const auto farmAnalyticsProvider =
    platform::FutureProvider<FarmAnalytics>::family<std::int64_t>(fetchFarmAnalytics, true);

// The farm's health metrics, in the order of the answer.
engine::Task<std::vector<HealthMetric>> fetchFarmHealthMetrics(platform::Ref ref, std::int64_t farmId);
inline const auto farmHealthMetricsProvider =
    platform::FutureProvider<std::vector<HealthMetric>>::family<std::int64_t>(fetchFarmHealthMetrics, true);

}  // namespace hub::farm_detail
