#pragma once
// AdminFarmsService: the console's requests about farms: the paged list
// (filtered by status and search), approval, rejection with a reason and a
// change of status. Paths carry integer ids only.

#include <cstdint>
#include <memory>
#include <string>

#include "core/network/api_client.h"
#include "features/admin/data/admin_farm.h"
#include "platform/state/provider.h"

namespace hub::admin {

class AdminFarmsService {
 public:
  explicit AdminFarmsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<AdminFarmsAnswer> getFarms(AdminFarmQuery query, int page);
  engine::Task<void> approveFarm(std::int64_t id);
  engine::Task<void> rejectFarm(std::int64_t id, std::string reason);
  // PUT {"status": status}
  engine::Task<void> updateFarmStatus(std::int64_t id, std::string status);

  static std::string farmPath(std::int64_t id) { return "/admin/farms/" + std::to_string(id); }

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminFarmsService> createAdminFarmsService(platform::Ref ref);

inline const auto adminFarmsServiceProvider =
    platform::Provider<std::shared_ptr<AdminFarmsService>>(createAdminFarmsService, "adminFarmsServiceProvider");

}  // namespace hub::admin
