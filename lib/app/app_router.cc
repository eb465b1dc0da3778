/*
 * Builds the router and ties its lifetime to the notifier that makes it resolve its location
 * again. Provider changes reach the notifier through two subscriptions, and the router hears them
 * as its refresh source. Both objects sit in one holder, which the returned pointer keeps alive.
 */
#include "app/app_router.h"

#include "app/redirect_rule.h"
#include "app/route_table.h"
#include "core/session/auth_provider.h"
#include "features/onboarding/presentation/providers/onboarding_complete_notifier.h"

namespace hub::routing {
namespace {

using platform::RouteState;

// The router's refresh source: notifies on every new authentication state and
// every change of the onboarding flag.
class RouterRefreshNotifier final : public platform::ChangeNotifier {
 public:
  explicit RouterRefreshNotifier(platform::ProviderContainer& container) {
    // The callbacks capture this, so the subscriptions must be cancelled before the notifier goes
    // away.
    auth_ = container.listen(authProvider, [this](const auto&, const auto&) { notifyListeners(); });
    onboarding_ = container.listen(onboarding::onboardingCompleteProvider,
                                   [this](const auto&, const auto&) { notifyListeners(); });
  }
  void dispose() {
    auth_.cancel();
    onboarding_.cancel();
  }

 private:
  platform::ProviderSubscription auth_;
  platform::ProviderSubscription onboarding_;
};

// Teardown order matters: the router goes first, then the subscriptions end, and the notifier
// itself is freed last.
struct RouterHolder {
  std::unique_ptr<RouterRefreshNotifier> refresh;
  std::unique_ptr<platform::Router> router;
  ~RouterHolder() {
    router.reset();  // it listens to the notifier
    if (refresh) refresh->dispose();
  }
};

}  // namespace

std::shared_ptr<platform::Router> createRouter(platform::Ref ref) {
  platform::ProviderContainer* container = &ref.container();
  auto holder = std::make_shared<RouterHolder>();
  holder->refresh = std::make_unique<RouterRefreshNotifier>(*container);
  RouterRefreshNotifier* refresh = holder->refresh.get();
  ref.onDispose([refresh] { refresh->dispose(); });
  platform::RouterConfig config;
  config.routes = buildRouteTable();
  // Redirects run long after this function returns, so the container is captured by pointer and
  // has to outlive the router.
  config.redirect = [container](RouteState state) { return appRedirect(*container, std::move(state)); };
  config.redirectLimit = 5;
  config.initialLocation = kInitialLocation;
  config.refreshListenable = refresh;
  holder->router = std::make_unique<platform::Router>(std::move(config));
  // Points at the router but shares ownership of the holder, so the notifier lives as long as the
  // last copy.
  return std::shared_ptr<platform::Router>(holder, holder->router.get());
}

}  // namespace hub::routing
