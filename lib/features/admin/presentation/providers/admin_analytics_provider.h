#pragma once
// The console's figures: fetched when a page first watches them, again on
// invalidate (Refresh, Try Again) and when another user signs in; dropped
// when no page watches them. A rebuild of a page (a resize) fetches nothing.
// None: the answer had no body. An answer that does not decode is an error.

#include <optional>

#include "features/admin/data/analytics_model.h"
#include "features/admin/domain/console_permissions.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider.h"

namespace hub::admin {

// The signed-in user as the console's permission table sees them; equal
// values do not count as a change, so only a switch of user or role does.
ConsoleViewer consoleViewerOf(platform::Ref ref);
inline const auto consoleViewerProvider = platform::Provider<ConsoleViewer>(consoleViewerOf, "consoleViewerProvider");

engine::Task<std::optional<AnalyticsModel>> fetchAdminAnalytics(platform::Ref ref);

inline const auto adminAnalyticsProvider =
    platform::FutureProvider<std::optional<AnalyticsModel>>::autoDispose(fetchAdminAnalytics, "adminAnalyticsProvider");

}  // namespace hub::admin
