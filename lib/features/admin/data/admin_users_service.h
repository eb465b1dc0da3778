#pragma once
// AdminUsersService: the console's requests about accounts: the users list,
// one account, its create, save, activation, verification and deletion, and
// the owners' deletion requests. Paths carry integer ids only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "core/session/user_model.h"
#include "features/admin/data/admin_user_detail.h"
#include "features/admin/data/deletion_request.h"
#include "platform/state/provider.h"

namespace hub::admin {

inline constexpr int kConsolePageSize = 20;

struct UserListQuery {
  std::optional<std::string> role;    // sent only when set
  std::optional<std::string> search;  // sent as typed, only when set
};

// One page of the users list. A record UserModel refuses (no "role", no
// "full_name") is a none in its place: the page leaves it out and says so.
struct UserListAnswer {
  std::vector<std::optional<UserModel>> rows;
  std::int64_t total = 0;
};

struct DeletionRequestsAnswer {
  std::vector<DeletionRequest> rows;
  std::int64_t total = 0;
};

class AdminUsersService {
 public:
  explicit AdminUsersService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<UserListAnswer> getUsers(UserListQuery query, int page);
  engine::Task<void> createUser(NewConsoleAccount account);
  engine::Task<void> activateUser(std::int64_t id);
  engine::Task<void> deactivateUser(std::int64_t id);
  engine::Task<void> deleteUser(std::int64_t id);

  // None: the answer had no body.
  engine::Task<std::optional<AdminUserDetail>> getUser(std::int64_t id);
  engine::Task<void> updateUser(std::int64_t id, AdminUserUpdate update);
  // The answer's "is_verified" (false unless it is true).
  engine::Task<bool> verifyUser(std::int64_t id);
  engine::Task<bool> unverifyUser(std::int64_t id);

  engine::Task<DeletionRequestsAnswer> getDeletionRequests(int page);
  engine::Task<void> approveDeletionRequest(std::int64_t id);

  static std::string userPath(std::int64_t id) { return "/users/" + std::to_string(id); }

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AdminUsersService> createAdminUsersService(platform::Ref ref);

inline const auto adminUsersServiceProvider =
    platform::Provider<std::shared_ptr<AdminUsersService>>(createAdminUsersService, "adminUsersServiceProvider");

}  // namespace hub::admin
