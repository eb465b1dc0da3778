#include "features/engagement/data/engagement_service.h"

#include "core/network/api_client_provider.h"

namespace hub::engagement {

engine::Task<void> EngagementService::trackEvent(std::string eventName, std::optional<nlohmann::json> metadata,
                                                 std::optional<std::string> platform) {
  nlohmann::json body = nlohmann::json::object();
  body["event_name"] = eventName;
  if (metadata) body["metadata"] = *metadata;
  if (platform) body["platform"] = *platform;
  auto api = api_;
  co_await api->post("/engagement/analytics/track", std::move(body));
}

std::shared_ptr<EngagementService> createEngagementService(platform::Ref ref) {
  return std::make_shared<EngagementService>(ref.watch(apiClientProvider));
}

}  // namespace hub::engagement
