#pragma once
// Route rows of the daily logs (list and page) and the record chooser.

#include "core/routing/route_rows.h"
#include "features/daily_logs/locations/daily_log_locations.h"  // the locations of these rows

namespace hub::daily_logs {

routing::RouteRows dailyLogRoutes();

}  // namespace hub::daily_logs
