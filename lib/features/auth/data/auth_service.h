#pragma once
// AuthService: the account endpoints the auth and settings screens call
// beside the session's own (sign-in, codes and resets stay with authProvider).
// It hands back the decoded answers and catches nothing.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/auth/data/registration_outcome.h"
#include "features/auth/data/registration_request.h"
#include "platform/state/provider.h"

namespace hub::auth {

class AuthService {
 public:
  explicit AuthService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/auth/setup-status": whether a freshly installed back end still
  // waits for its first administrator. True only for the JSON boolean true
  // under "setup_required"; an empty answer counts as false; an answer that
  // is not an object raises.
  engine::Task<bool> setupRequired();

  // POST "/auth/register" with the form's body (registrationBody): what the
  // answer object says; any other answer raises.
  engine::Task<RegistrationOutcome> registerAccount(RegistrationForm form);

  // POST "/auth/password/change" {"current_password", "new_password"}.
  engine::Task<void> changePassword(std::string currentPassword, std::string newPassword);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AuthService> createAuthService(platform::Ref ref);

inline const auto authServiceProvider =
    platform::Provider<std::shared_ptr<AuthService>>(createAuthService, "authServiceProvider");

}  // namespace hub::auth
