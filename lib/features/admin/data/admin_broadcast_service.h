#pragma once
// AdminBroadcastService: one notification to every user holding one of the
// chosen roles, POST /admin/broadcast-notifications. The answer's
// "recipients" is how many were notified.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::admin {

// Sent as given: the form trims title, body and link before.
struct BroadcastDraft {
  std::string type = "general";
  std::string title;
  std::string body;
  std::optional<std::string> link;  // none: null
  std::vector<std::string> roles;   // in the order chosen
};

class AdminBroadcastService {
 public:
  explicit AdminBroadcastService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The number of recipients: 0 when the answer is no object or has none.
  engine::Task<std::int64_t> send(BroadcastDraft draft);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminBroadcastService> createAdminBroadcastService(platform::Ref ref);

inline const auto adminBroadcastServiceProvider = platform::Provider<std::shared_ptr<AdminBroadcastService>>(
    createAdminBroadcastService, "adminBroadcastServiceProvider");

}  // namespace hub::admin
