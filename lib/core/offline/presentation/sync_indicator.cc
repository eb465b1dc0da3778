/*
 * Reduces two watched streams, connectivity and sync state, to a single symbol with a tooltip. The
 * checks run in order of precedence and the first match returns: connectivity error, no
 * connectivity value yet, not online, syncing, last pass failed, and finally synced. Progress is
 * watched only in the syncing branch, since no other symbol needs it.
 */
#include "core/offline/presentation/sync_indicator.h"

#include "core/offline/connectivity_providers.h"
#include "core/offline/sync_providers.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"

namespace hub::offline {

using namespace engine;

namespace {
constexpr double kSize = 20;

Node symbol(const char* icon, Color color, const char* label) {
  return Tooltip(label, Icon(icon, {.size = kSize, .color = color}));
}
}  // namespace

std::string syncProgressLabel(const SyncProgress& progress) {
  return "Syncing, " + std::to_string(progress.done) + " of " + std::to_string(progress.total) + " done";
}

Node SyncIndicator::build(BuildContext& context, platform::WidgetRef& ref) const {
  const auto& scheme = theme::themeOf(context).colorScheme;
  const auto connectivity = ref.watch(connectivityStatusProvider);
  const auto syncValue = ref.watch(syncStateProvider);
  // No value yet, or a failing stream, reads as idle.
  const SyncState sync = syncValue.value().value_or(SyncState::idle);
  // Connectivity is judged before the sync state, so a device that is offline after a failed pass
  // shows "Offline" and not "Last sync failed".
  if (connectivity.hasError()) return symbol("error", scheme.error, "Connection status unavailable");
  if (!connectivity.value()) return symbol("cloud", scheme.onSurfaceVariant, "Checking connection");
  if (*connectivity.value() != ConnectivityStatus::online) return symbol("cloud_off", scheme.tertiary, "Offline");
  if (sync == SyncState::syncing) {
    // A long pass fills the ring as its rows go; a short one just spins.
    const SyncProgress progress = ref.watch(syncProgressProvider).value().value_or(SyncProgress{});
    // Stays empty while no total is known, which leaves the ring without a value and the label as
    // plain "Syncing".
    std::optional<double> fraction;
    std::string label = "Syncing";
    if (progress.total > 0) {
      // The cast keeps the division real: 3 of 10 gives 0.3, where integers would give 0. The
      // check above rules out a zero total.
      fraction = double(progress.done) / progress.total;
      label = syncProgressLabel(progress);
    }
    return SizedBox(kSize, kSize,
                    Tooltip(label, Progress({.kind = ProgressKind::Circular,
                                             .value = fraction,
                                             .size = kSize,
                                             .strokeWidth = 2,
                                             .color = Color(0xFFFF7A00),
                                             .semantics = {.label = label}})));
  }
  if (sync == SyncState::error) return symbol("sync_problem", scheme.error, "Last sync failed");
  return symbol("cloud_done", Color(0xFF2E7D32), "Synced");
}

}  // namespace hub::offline
