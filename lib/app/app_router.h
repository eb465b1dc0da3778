#pragma once
// routerProvider: the one router of a provider container, with the route
// table, the redirect rule, a redirect limit of 5 and "/login" as the start.
// It listens to the authentication state and the onboarding flag (without
// watching them, so it is never rebuilt) and resolves the current location
// again whenever either publishes: signing out anywhere leads to "/login",
// a sign-in on "/login" to "/home", without pages navigating themselves.

#include <memory>

#include "platform/routing/router.h"
#include "platform/state/provider.h"

namespace hub::routing {

inline constexpr const char* kInitialLocation = "/login";

std::shared_ptr<platform::Router> createRouter(platform::Ref ref);

inline const auto routerProvider =
    platform::Provider<std::shared_ptr<platform::Router>>(createRouter, "routerProvider").appWide();

}  // namespace hub::routing
