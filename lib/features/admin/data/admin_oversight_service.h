#pragma once
// AdminOversightService: one oversight list, 20 a page, from its endpoint,
// and the deletion of an engagement post.

#include <cstdint>
#include <memory>
#include <string>

#include "core/network/api_client.h"
#include "features/admin/data/oversight_record.h"
#include "platform/state/provider.h"

namespace hub::admin {

class AdminOversightService {
 public:
  explicit AdminOversightService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // `endpoint` is one of the oversight tabs' own.
  engine::Task<OversightAnswer> getRecords(std::string endpoint, int page);
  engine::Task<void> deletePost(std::int64_t id);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminOversightService> createAdminOversightService(platform::Ref ref);

inline const auto adminOversightServiceProvider = platform::Provider<std::shared_ptr<AdminOversightService>>(
    createAdminOversightService, "adminOversightServiceProvider");

}  // namespace hub::admin
