/*
 * Turns the outcome of an awaited request into a bool: an exception becomes a message and false,
 * except Cancelled, which goes on to the caller.
 */
#include "features/admin/presentation/widgets/console_send.h"

#include "core/network/format_api_error.h"
#include "engine/ui/ui.h"

namespace hub::admin {

engine::Task<bool> sendReported(engine::StateBase& owner, engine::Task<void> sending, std::string failurePrefix) {
  try {
    co_await sending;
  } catch (const engine::Cancelled&) {
    // Caught ahead of the catch-all, which would otherwise show a cancellation as a failure.
    throw;
  } catch (...) {
    engine::showFloatingMessage(owner.context(), {.text = failurePrefix + formatApiError(std::current_exception())});
    co_return false;
  }
  co_return true;
}

}  // namespace hub::admin
