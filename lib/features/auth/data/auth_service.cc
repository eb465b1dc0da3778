/*
 * Wraps three account requests as coroutines over one shared API client. Each sends its request,
 * suspends until the answer arrives and then decodes it or, for the password change, drops it; a
 * failure travels to the awaiting caller.
 */
#include "features/auth/data/auth_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"

namespace hub::auth {

engine::Task<bool> AuthService::setupRequired() {
  // A local copy keeps the client alive across the suspension even if the service itself is
  // destroyed meanwhile.
  auto api = api_;
  auto pending = api->get("/auth/setup-status");
  ApiResponse response = co_await pending;
  const auto& body = response.data;
  if (body.is_null()) co_return false;
  if (!body.is_object()) throw std::runtime_error("Unexpected setup status answer from the server");
  auto it = body.find("setup_required");
  co_return it != body.end() && it->is_boolean() && it->get<bool>();
}

engine::Task<RegistrationOutcome> AuthService::registerAccount(RegistrationForm form) {
  auto api = api_;
  auto pending = api->post("/auth/register", registrationBody(form));
  ApiResponse response = co_await pending;
  // The shape is checked here because fromJson turns a non-object into an all-default outcome
  // instead of raising.
  if (!response.data.is_object()) throw std::runtime_error("Unexpected registration answer from the server");
  co_return RegistrationOutcome::fromJson(response.data);
}

engine::Task<void> AuthService::changePassword(std::string currentPassword, std::string newPassword) {
  auto api = api_;
  auto posting = api->post("/auth/password/change",
                           nlohmann::json{{"current_password", currentPassword}, {"new_password", newPassword}});
  co_await posting;
}

std::shared_ptr<AuthService> createAuthService(platform::Ref ref) {
  return std::make_shared<AuthService>(ref.watch(apiClientProvider));
}

}  // namespace hub::auth
