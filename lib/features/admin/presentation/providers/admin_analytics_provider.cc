#include "features/admin/presentation/providers/admin_analytics_provider.h"

#include "core/session/auth_provider.h"
#include "features/admin/data/admin_analytics_service.h"

namespace hub::admin {

ConsoleViewer consoleViewerOf(platform::Ref ref) {
  const AuthState& auth = ref.watch(authProvider);
  if (!auth.user) return {};
  return {auth.user->role, auth.user->id};
}

engine::Task<std::optional<AnalyticsModel>> fetchAdminAnalytics(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  // Asked again at the moment of sending: a user who is not (or no longer)
  // allowed sends nothing.
  if (!ConsolePermissions::allows(ConsoleAction::ViewAnalytics, viewer))
    throw std::runtime_error("Not enough permissions");
  auto service = ref.read(adminAnalyticsServiceProvider);
  auto body = co_await service->getAnalytics();
  if (!body) co_return std::nullopt;
  co_return AnalyticsModel::fromJson(*body);
}

}  // namespace hub::admin
