/*
 * Completes at once without touching the client it is given.
 */
#include "core/push/push_registration_service.h"

namespace hub {

engine::Task<void> PushRegistrationService::registerIfAvailable(std::shared_ptr<ApiClient>) { co_return; }

}  // namespace hub
