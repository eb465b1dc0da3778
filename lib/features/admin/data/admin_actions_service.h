#pragma once
// AdminActionsService: GET "/admin/actions", the administrators' actions log,
// 30 entries a page, optionally of one category.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "features/admin/data/admin_action_record.h"
#include "platform/state/provider.h"

namespace hub::admin {

inline constexpr int kActionsPageSize = 30;

// An answer other than 200 that is no error (a 204): "Failed to load actions".
class AdminActionsNotLoaded : public std::runtime_error {
 public:
  AdminActionsNotLoaded() : std::runtime_error("Failed to load actions") {}
};

class AdminActionsService {
 public:
  explicit AdminActionsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // One page (from 1); "action_type" only when a category is given. Raises
  // AdminActionsNotLoaded for an answer other than 200 or not a list.
  engine::Task<std::vector<AdminActionRecord>> getActions(int page, std::optional<std::string> actionType);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminActionsService> createAdminActionsService(platform::Ref ref);

inline const auto adminActionsServiceProvider =
    platform::Provider<std::shared_ptr<AdminActionsService>>(createAdminActionsService, "adminActionsServiceProvider");

}  // namespace hub::admin
