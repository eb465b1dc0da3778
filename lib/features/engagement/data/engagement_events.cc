/*
 * Sends one analytics event and absorbs its failure: the await sits inside the try, so an error
 * raised while the request runs is caught too.
 */
#include "features/engagement/data/engagement_events.h"

#include <glib.h>

#include "core/network/format_api_error.h"

namespace hub::engagement {

engine::Task<void> trackLogCompleted(std::shared_ptr<EngagementService> service, std::int64_t farmId) {
  try {
    auto sending = service->trackEvent("log_completed", nlohmann::json{{"farm_id", farmId}});
    co_await sending;
  } catch (...) {
    g_debug("the log_completed event failed: %s", formatApiError(std::current_exception()).c_str());
  }
}

}  // namespace hub::engagement
