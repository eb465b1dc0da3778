#include "features/engagement/data/engagement_service.h"

#include "core/network/api_client_provider.h"

#include <stdexcept>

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

namespace {

// A list answer: a JSON array of objects, else the whole answer fails.
std::vector<nlohmann::json> listOfObjects(const nlohmann::json& body) {
  if (!body.is_array()) throw std::runtime_error("The answer is not a list");
  for (const auto& item : body) {
    if (!item.is_object()) throw std::runtime_error("The answer holds an entry that is not a record");
  }
  return body.get<std::vector<nlohmann::json>>();
}

}  // namespace

engine::Task<std::vector<nlohmann::json>> EngagementService::getAchievements() {
  auto api = api_;
  auto response = co_await api->get("/engagement/achievements");
  co_return listOfObjects(response.data);
}

std::shared_ptr<EngagementService> createEngagementService(platform::Ref ref) {
  return std::make_shared<EngagementService>(ref.watch(apiClientProvider));
}

}  // namespace hub::engagement
