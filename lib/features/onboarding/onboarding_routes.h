#pragma once
// The row of the onboarding slides, "/onboarding".

#include "core/routing/route_rows.h"

namespace hub::onboarding {

routing::RouteRows onboardingRoutes();

}  // namespace hub::onboarding
