/*
 * Returns a single route row whose builder makes the onboarding page and ignores both the context
 * and the route's state.
 */
#include "features/onboarding/onboarding_routes.h"

#include "features/onboarding/presentation/pages/onboarding_page.h"

namespace hub::onboarding {

routing::RouteRows onboardingRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/onboarding", [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<OnboardingPage>();
  }));
  return rows;
}

}  // namespace hub::onboarding
