/*
 * Asks the server once and reduces its answer to one flag. The client pointer is taken by value,
 * so the coroutine itself keeps the client alive while it waits.
 */
#include "features/auth/data/setup_status.h"

#include <stdexcept>

#include "core/network/api_client.h"

namespace hub::auth {

engine::Task<bool> fetchSetupRequired(std::shared_ptr<ApiClient> api) {
  auto pending = api->get("/auth/setup-status");
  ApiResponse response = co_await pending;
  const auto& body = response.data;
  if (body.is_null()) co_return false;
  if (!body.is_object()) throw std::runtime_error("Unexpected setup status answer from the server");
  auto it = body.find("setup_required");
  co_return it != body.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace hub::auth
