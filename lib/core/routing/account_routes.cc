// Rows of onboarding, the sign-in and first-run pages, home, profile,
// settings and help.
#include "core/routing/route_families.h"
#include "features/onboarding/presentation/pages/onboarding_page.h"

namespace hub::routing {

RouteRows accountRoutes() {
  using platform::route;
  using platform::RouteState;
  RouteRows rows;
  rows.push_back(route("/onboarding", [](engine::BuildContext&, const RouteState&) {
    return engine::make<onboarding::OnboardingPage>();
  }));
  return rows;
}

}  // namespace hub::routing
