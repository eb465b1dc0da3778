/*
 * Completes both copilot calls without waiting; the release also clears the stored page handle.
 */
#include "core/ai/services/platform_ai_services.h"

namespace hub::ai {

engine::Task<void> FarmCopilotService::warmUp() { co_return; }

engine::Task<void> FarmCopilotService::releasePage() {
  pageHandle_.reset();
  co_return;
}

}  // namespace hub::ai
