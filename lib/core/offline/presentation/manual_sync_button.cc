/*
 * Shows a button that starts a full sync pass and reports the result as a floating message or an
 * error bar. The watched sync state picks the look: a spinner with no press handler while a pass
 * runs, otherwise the active button. A press starts a coroutine that awaits the service and turns
 * its outcome, or the exception, into text.
 */
#include "core/offline/presentation/manual_sync_button.h"

#include "core/offline/sync_providers.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "platform/state/ui/consumer.h"

namespace hub::offline {

using namespace engine;

std::string manualSyncMessage(SyncOutcome outcome) {
  switch (outcome) {
    case SyncOutcome::completed: return "Sync completed";
    case SyncOutcome::offline: return "You are offline. Changes will sync when you are back online.";
    case SyncOutcome::alreadyRunning: return "Sync already in progress";
    case SyncOutcome::signedOut: return "Sign in to sync your changes";
    case SyncOutcome::noClient: return "Sync is not available";
  }
  return "Sync is not available";
}

namespace {

class ManualSyncButtonState final : public platform::ConsumerState<ManualSyncButton> {
 public:
  Node build(BuildContext&, platform::WidgetRef& ref) override {
    // A stream without a value yet counts as idle, so the button can be pressed from the start.
    const bool syncing = ref.watch(syncStateProvider).value().value_or(SyncState::idle) == SyncState::syncing;
    if (syncing)
      return IconButton(
          {.child = Progress({.kind = ProgressKind::Circular, .size = 20, .strokeWidth = 2}), .tooltip = "Sync now"});
    // The service is read at the moment of the press and not watched, so the button does not
    // rebuild when the service changes.
    return IconButton({.onPressed = [this] { detach(press(this->ref().read(syncServiceProvider))); },
                       .icon = "sync",
                       .tooltip = "Sync now"});
  }

 private:
  Task<void> press(std::shared_ptr<SyncService> service) {
    // Both paths only fill these in and the message is shown after the try, so an exception from
    // showing it is not reported as a failed sync.
    std::string message;
    bool failed = false;
    try {
      auto pass = service->syncAll(SyncScope::full);
      message = manualSyncMessage(co_await pass);
    } catch (const std::exception& e) {
      message = std::string("Sync failed: ") + e.what();
      failed = true;
    }
    if (failed)
      theme::AppTheme::showErrorSnackBar(context(), message);
    else
      showFloatingMessage(context(), FloatingMessage{.text = message});
  }
};

}  // namespace

std::unique_ptr<StateBase> ManualSyncButton::createState() const { return std::make_unique<ManualSyncButtonState>(); }

}  // namespace hub::offline
