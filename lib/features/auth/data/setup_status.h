#pragma once
// Whether a freshly installed back end still waits for its first
// administrator (GET "/auth/setup-status").

#include <memory>

#include "engine/async/task.h"

namespace hub {
class ApiClient;
}

namespace hub::auth {

// True only for the JSON boolean true under "setup_required"; an empty
// answer counts as false. Throws the request's failure, or
// std::runtime_error when the answer is not an object.
engine::Task<bool> fetchSetupRequired(std::shared_ptr<ApiClient> api);

}  // namespace hub::auth
