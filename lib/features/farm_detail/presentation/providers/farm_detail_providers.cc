/*
 * Fetches what the farm screen's providers hold: each function reads its service from the ref and
 * awaits its request, or two of them for the analytics. Errors are passed on to the provider
 * rather than turned into empty results.
 */
#include "features/farm_detail/presentation/providers/farm_detail_providers.h"

#include "features/farm_detail/data/farm_detail_service.h"
#include "features/farm_detail/data/health_metrics_service.h"

namespace hub::farm_detail {

engine::Task<std::optional<FarmDashboard>> fetchFarmDashboard(platform::Ref ref, std::int64_t farmId) {
  auto service = ref.read(farmDetailServiceProvider);
  auto fetching = service->getDashboard(farmId);
  co_return co_await fetching;
}

engine::Task<FarmAnalytics> fetchFarmAnalytics(platform::Ref ref, std::int64_t farmId) {
  auto service = ref.read(farmDetailServiceProvider);
  // Both requests run at once; every page of the window is read, so a busy
  // farm's week is never cut short.
  auto dashboardRequest = service->getDashboard(farmId);
  auto barsRequest = service->dailyEggBarsAround(farmId, platform::DateTime::now());
  FarmAnalytics result;
  // Holds the first failure until both requests have been awaited, so the bars request is not
  // abandoned when the dashboard fails. If both fail, the dashboard's error is the one thrown.
  std::exception_ptr failure;
  try {
    auto dashboard = co_await dashboardRequest;
    if (dashboard) result.dashboard = std::move(*dashboard);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    result.bars = co_await barsRequest;
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

engine::Task<std::vector<HealthMetric>> fetchFarmHealthMetrics(platform::Ref ref, std::int64_t farmId) {
  auto service = ref.read(healthMetricsServiceProvider);
  auto fetching = service->listMetrics(farmId);
  co_return co_await fetching;
}

}  // namespace hub::farm_detail
