#pragma once
// The engagement events the app's screens record besides "app_open".

#include <cstdint>
#include <memory>

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

// "log_completed" with {"farm_id"}: the farm's day was logged. Nobody waits
// for it: the log is saved whatever becomes of the event, so its failure is
// only noted in the debug log, never raised. It keeps `service` until sent.
engine::Task<void> trackLogCompleted(std::shared_ptr<EngagementService> service, std::int64_t farmId);

}  // namespace hub::engagement
