#pragma once
// DirectChatService: opening the one-to-one chat room with another user
// (POST "/chat/rooms/<user id>"). It catches nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::profile {

class DirectChatService {
 public:
  explicit DirectChatService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The room's id as the answer gave it ("" when it gave none).
  engine::Task<std::string> openRoomWith(std::int64_t userId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<DirectChatService> createDirectChatService(platform::Ref ref);

inline const auto directChatServiceProvider =
    platform::Provider<std::shared_ptr<DirectChatService>>(createDirectChatService, "directChatServiceProvider");

}  // namespace hub::profile
