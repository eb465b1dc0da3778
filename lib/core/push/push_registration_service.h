#pragma once
// The hook that would register this device for push messages after sign-in.

#include <memory>

#include "core/network/api_client.h"

namespace hub {

class PushRegistrationService {
 public:
  // This desktop has no push registration with the back end: it completes
  // at once and sends nothing.
  static engine::Task<void> registerIfAvailable(std::shared_ptr<ApiClient> api);
};

}  // namespace hub
