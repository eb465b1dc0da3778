#pragma once
// HealthMetricsService: a farm's health metrics,
// "/farmers/farms/<farm>/health-metrics". It hands back the decoded answers
// and catches nothing; screens decide what a failure shows.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farm_detail/data/health_metric.h"
#include "platform/state/provider.h"

namespace hub::farm_detail {

class HealthMetricsService {
 public:
  explicit HealthMetricsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET ".../health-metrics": the objects of the answer's "items" (none when
  // it has no list).
  engine::Task<std::vector<HealthMetric>> listMetrics(std::int64_t farmId);
  // POST ".../health-metrics" with `body`; the answer is not read.
  engine::Task<ApiResponse> createMetric(std::int64_t farmId, nlohmann::json body);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<HealthMetricsService> createHealthMetricsService(platform::Ref ref);

inline const auto healthMetricsServiceProvider = platform::Provider<std::shared_ptr<HealthMetricsService>>(
    createHealthMetricsService, "healthMetricsServiceProvider");

}  // namespace hub::farm_detail
