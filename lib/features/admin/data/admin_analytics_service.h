#pragma once
// AdminAnalyticsService: GET "/admin/analytics", the one source of the
// dashboard's, the analytics page's and the monitor's figures.

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::admin {

class AdminAnalyticsService {
 public:
  explicit AdminAnalyticsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The answer's body; none when the answer has no body. Raises the
  // client's error.
  engine::Task<std::optional<nlohmann::json>> getAnalytics();

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminAnalyticsService> createAdminAnalyticsService(platform::Ref ref);

inline const auto adminAnalyticsServiceProvider = platform::Provider<std::shared_ptr<AdminAnalyticsService>>(
    createAdminAnalyticsService, "adminAnalyticsServiceProvider");

}  // namespace hub::admin
