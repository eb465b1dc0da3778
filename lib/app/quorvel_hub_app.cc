#include "app/quorvel_hub_app.h"

#include "app/app_router.h"
#include "app/quorvel_hub_app_state.h"
#include "core/network/api_client_provider.h"
#include "core/offline/sync_providers.h"
#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "core/theme/animated_app_theme.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/theme/theme_provider.h"
#include "engine/ui/system_color_scheme.h"
#include "features/engagement/data/engagement_service.h"
#include "platform/routing/ui/router_view.h"
#include "shared/widgets/quorvel_ambient_shell.h"
#ifdef QH_DEVELOPER_BUILD
#include "app/developer_screens.h"
#include "app/launch_arguments.h"
#endif

namespace hub {
namespace {

using engine::Task;

// The event's failures are nobody's business but its own.
Task<void> recordAppOpen(std::shared_ptr<engagement::EngagementService> service) {
  try {
    co_await service->trackEvent("app_open", std::nullopt, "mobile");
  } catch (...) {
  }
}

Task<void> refreshIfNeeded(std::shared_ptr<ApiClient> api) {
  bool needed = false;
  try {
    needed = co_await TokenStorage::accessTokenNeedsRefresh();
  } catch (...) {
  }
  if (!needed) co_return;
  try {
    co_await api->refreshTokens();  // a failed refresh is handled inside the client
  } catch (...) {
  }
}

// A sign-in pass records its own failures; nobody waits for it here.
Task<void> syncAfterSignIn(std::shared_ptr<offline::SyncService> service) {
  try {
    auto pass = service->syncAll(offline::SyncScope::full);
    co_await pass;
  } catch (...) {
  }
}

}  // namespace

std::unique_ptr<engine::StateBase> QuorvelHubApp::createState() const { return std::make_unique<QuorvelHubAppState>(); }

void QuorvelHubAppState::initState() {
  // Every replacement of the state by a signed-in one counts, not only the
  // moment of sign-in (a reloaded user, a confirmed stored session); so does
  // a state that is signed in from the start (the user remembered with the
  // stored session).
  authSubscription_ = ref().listenManual(
      authProvider,
      [this](const std::optional<AuthState>&, const AuthState& next) {
        if (next.isAuthenticated) onSignedIn();
      },
      /*fireImmediately=*/true);
  lifecycleListener_ = engine::AppLifecycle::instance().addListener(
      [this] { didChangeAppLifecycleState(engine::AppLifecycle::instance().state()); });
  // The "system" theme mode follows the desktop as it switches.
  colorSchemeListener_ = engine::SystemColorScheme::instance().addListener([this] { setState(); });
}

void QuorvelHubAppState::dispose() {
  engine::AppLifecycle::instance().removeListener(lifecycleListener_);
  engine::SystemColorScheme::instance().removeListener(colorSchemeListener_);
  authSubscription_.cancel();
}

void QuorvelHubAppState::onSignedIn() {
  if (!mounted()) return;
  auto& container = ref().container();
  engine::detach(syncAfterSignIn(container.read(offline::syncServiceProvider)));
  engine::detach(recordAppOpen(container.read(engagement::engagementServiceProvider)));
}

void QuorvelHubAppState::didChangeAppLifecycleState(AppLifecycleState state) {
  if (state != AppLifecycleState::resumed || !mounted()) return;
  auto& container = ref().container();
  if (!container.read(authProvider).isAuthenticated) return;
  engine::detach(refreshIfNeeded(container.read(apiClientProvider)));
  engine::detach(recordAppOpen(container.read(engagement::engagementServiceProvider)));
}

engine::Node QuorvelHubAppState::build(engine::BuildContext&, platform::WidgetRef& ref) {
  const auto& themes = ref.watch(theme::themeProvider);
  const auto mode = ref.watch(theme::themeModeProvider);
  const auto router = ref.watch(routing::routerProvider);
  // Until the first navigation has answered, nothing is routed yet and the
  // routed view shows nothing.
  engine::Node screen = engine::make<platform::RouterView>(*router);
#ifdef QH_DEVELOPER_BUILD
  // A developer page named on the command line (developer_screens.h).
  if (engine::Node page = developerScreenFor(launchArguments())) screen = std::move(page);
#endif
  const bool systemPrefersDark = engine::SystemColorScheme::instance().prefersDark();
  return engine::make<theme::AnimatedAppTheme>(themes, mode, systemPrefersDark,
                                               engine::make<widgets::QuorvelAmbientShell>(std::move(screen)));
}

}  // namespace hub
