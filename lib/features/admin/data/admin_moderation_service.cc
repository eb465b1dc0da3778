/*
 * Turns a moderator's calls into HTTP requests. A page number becomes query parameters and the
 * answer's body goes to knowledgeFlagsAnswer for decoding; a decision travels as a small JSON
 * object to the flag's own path.
 */
#include "features/admin/data/admin_moderation_service.h"

#include "core/network/api_client_provider.h"
#include "features/admin/data/admin_users_service.h"

namespace hub::admin {

engine::Task<KnowledgeFlagsAnswer> AdminModerationService::getFlags(int page) {
  QueryParameters params{{"page", std::to_string(page)}, {"page_size", std::to_string(kConsolePageSize)}};
  // The coroutine holds its own shared_ptr, so the client outlives the request even if this
  // service is destroyed while it is suspended.
  auto api = api_;
  auto request = api->get("/admin/knowledge/flags", std::move(params));
  auto response = co_await request;
  co_return knowledgeFlagsAnswer(response.data);
}

engine::Task<void> AdminModerationService::review(std::int64_t flagId, std::string action) {
  nlohmann::json body = nlohmann::json::object();
  body["action"] = std::move(action);
  auto api = api_;
  auto request = api->put("/admin/knowledge/flags/" + std::to_string(flagId) + "/review", std::move(body));
  co_await request;
}

std::shared_ptr<AdminModerationService> createAdminModerationService(platform::Ref ref) {
  return std::make_shared<AdminModerationService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
