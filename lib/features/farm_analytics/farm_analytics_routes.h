#pragma once
// Rows of a farm's on-device analytics pages.

#include "core/routing/route_rows.h"

namespace hub::farm_analytics {

routing::RouteRows farmAnalyticsRoutes();

}  // namespace hub::farm_analytics
