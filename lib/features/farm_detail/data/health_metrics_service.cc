/*
 * Lists and creates the health metrics of one farm through the shared API client. Listing decodes
 * the answer into HealthMetric values, and creating passes a ready-made body on and returns the
 * raw answer.
 */
#include "features/farm_detail/data/health_metrics_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "platform/json/json_values.h"

namespace hub::farm_detail {

using nlohmann::json;

namespace {

constexpr const char* kHealthMetricsCollection = "health-metrics";

}  // namespace

engine::Task<std::vector<HealthMetric>> HealthMetricsService::listMetrics(std::int64_t farmId) {
  // The frame's own pointer keeps the client alive until the answer arrives, whatever happens to
  // the service.
  auto api = api_;
  auto request = api->get(farm_paths::child(farmId, kHealthMetricsCollection));
  ApiResponse answer = co_await request;
  std::vector<HealthMetric> metrics;
  for (const json& item : platform::arrayAt(answer.data, "items"))
    if (item.is_object()) metrics.push_back(HealthMetric::fromJson(item));
  co_return metrics;
}

engine::Task<ApiResponse> HealthMetricsService::createMetric(std::int64_t farmId, json body) {
  auto api = api_;
  auto request = api->post(farm_paths::child(farmId, kHealthMetricsCollection), std::move(body));
  co_return co_await request;
}

std::shared_ptr<HealthMetricsService> createHealthMetricsService(platform::Ref ref) {
  return std::make_shared<HealthMetricsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_detail
