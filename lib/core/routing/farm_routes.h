#pragma once
// Rows of farms, farm logs, daily logs and records.

#include "core/routing/route_rows.h"

namespace hub::routing {

RouteRows farmRoutes();

}  // namespace hub::routing
