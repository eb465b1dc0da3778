/*
 * Posts one notification draft as JSON and reads from the answer how many users it reached.
 */
#include "features/admin/data/admin_broadcast_service.h"

#include "core/network/api_client_provider.h"

namespace hub::admin {

using nlohmann::json;

// The draft is taken by value, so the coroutine owns it and can move its fields into the body.
engine::Task<std::int64_t> AdminBroadcastService::send(BroadcastDraft draft) {
  json body = json::object();
  body["type"] = std::move(draft.type);
  body["title"] = std::move(draft.title);
  body["body"] = std::move(draft.body);
  // The key is sent even without a link, as an explicit null.
  body["link"] = draft.link ? json(*draft.link) : json(nullptr);
  body["roles"] = std::move(draft.roles);
  auto api = api_;
  auto request = api->post("/admin/broadcast-notifications", std::move(body));
  const ApiResponse answer = co_await request;
  if (!answer.data.is_object()) co_return 0;
  auto recipients = answer.data.find("recipients");
  // A count such as "12" or 12.5 is not an integer and also gives 0, so 0 does not prove that
  // nobody was notified.
  co_return recipients != answer.data.end() && recipients->is_number_integer() ? recipients->get<std::int64_t>() : 0;
}

std::shared_ptr<AdminBroadcastService> createAdminBroadcastService(platform::Ref ref) {
  return std::make_shared<AdminBroadcastService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
