#pragma once
// Rows of a farm's analytics pages: those computed on the device and those
// the back end computes (advanced analytics, forecasting).

#include "core/routing/route_rows.h"

namespace hub::farm_analytics {

routing::RouteRows farmAnalyticsRoutes();

}  // namespace hub::farm_analytics
