/*
 * Fetches the analytics figures and hands the body on unparsed, leaving its keys to the callers.
 */
#include "features/admin/data/admin_analytics_service.h"

#include "core/network/api_client_provider.h"

namespace hub::admin {

engine::Task<std::optional<nlohmann::json>> AdminAnalyticsService::getAnalytics() {
  auto api = api_;
  auto response = co_await api->get("/admin/analytics");
  // Both null and "" count as no body, while {} or [] is returned as a body. The is_string test
  // must come first, since get_ref throws on another type.
  if (response.data.is_null() || (response.data.is_string() && response.data.get_ref<const std::string&>().empty()))
    co_return std::nullopt;
  co_return std::move(response.data);
}

std::shared_ptr<AdminAnalyticsService> createAdminAnalyticsService(platform::Ref ref) {
  return std::make_shared<AdminAnalyticsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
