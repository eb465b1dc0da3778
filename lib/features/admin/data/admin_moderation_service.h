#pragma once
// AdminModerationService: the queue of reported knowledge content, 20 a
// page, and a moderator's decision on one flag ("hide" or "dismiss").

#include <cstdint>
#include <memory>
#include <string>

#include "core/network/api_client.h"
#include "features/admin/data/knowledge_flag.h"
#include "platform/state/provider.h"

namespace hub::admin {

class AdminModerationService {
 public:
  explicit AdminModerationService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<KnowledgeFlagsAnswer> getFlags(int page);
  // PUT {"action": action}
  engine::Task<void> review(std::int64_t flagId, std::string action);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminModerationService> createAdminModerationService(platform::Ref ref);

inline const auto adminModerationServiceProvider = platform::Provider<std::shared_ptr<AdminModerationService>>(
    createAdminModerationService, "adminModerationServiceProvider");

}  // namespace hub::admin
