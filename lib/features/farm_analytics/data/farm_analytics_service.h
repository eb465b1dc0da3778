#pragma once
// FarmAnalyticsService: the client of the analytics the back end computes for
// a farm ("/farm-analytics/farms/<id>/…"): the advanced analytics, the
// forecast and the CSV export, each over a number of days. It checks the
// answers' shape and catches nothing.
//
// Its provider watches apiClientProvider like every service: a new server
// address gives a new client, so no request (nor the sign-in token it
// carries) goes to the address the user left.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::farm_analytics {

class FarmAnalyticsService {
 public:
  explicit FarmAnalyticsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // "/farm-analytics/farms/<farmId>/<operation>".
  static std::string path(std::int64_t farmId, const char* operation);

  // An answer that is not an object raises.
  engine::Task<nlohmann::json> getAdvancedAnalytics(std::int64_t farmId, int days);
  engine::Task<nlohmann::json> getForecast(std::int64_t farmId, int days);
  // The CSV text as sent, read as UTF-8.
  engine::Task<std::string> exportAdvancedCsv(std::int64_t farmId, int days);

 private:
  engine::Task<nlohmann::json> object(std::int64_t farmId, const char* operation, int days);
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmAnalyticsService> createFarmAnalyticsService(platform::Ref ref);

inline const auto farmAnalyticsServiceProvider = platform::Provider<std::shared_ptr<FarmAnalyticsService>>(
    createFarmAnalyticsService, "farmAnalyticsServiceProvider");

}  // namespace hub::farm_analytics
