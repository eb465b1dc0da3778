/*
 * Posts without a body and reads the room's id from the answer, holding its own share of the
 * client across the wait so that the request does not depend on the service staying alive.
 */
#include "features/profile/data/direct_chat_service.h"

#include "core/network/api_client_provider.h"
#include "platform/json/json_values.h"

namespace hub::profile {

engine::Task<std::string> DirectChatService::openRoomWith(std::int64_t userId) {
  auto api = api_;
  auto posting = api->post("/chat/rooms/" + std::to_string(userId));
  ApiResponse response = co_await posting;
  const nlohmann::json* id = platform::member(response.data, "id");
  co_return id && !id->is_null() ? platform::textAsReceived(*id) : std::string();
}

std::shared_ptr<DirectChatService> createDirectChatService(platform::Ref ref) {
  return std::make_shared<DirectChatService>(ref.watch(apiClientProvider));
}

}  // namespace hub::profile
