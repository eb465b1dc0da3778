#pragma once
// Rows of one farm: its page, dashboard, health metric form and tasks, and
// the general farm logs (list, new, one log, its edit).

#include "core/routing/route_rows.h"
#include "features/farm_detail/locations/farm_locations.h"  // the locations of these rows

namespace hub::farm_detail {

routing::RouteRows farmDetailRoutes();

}  // namespace hub::farm_detail
