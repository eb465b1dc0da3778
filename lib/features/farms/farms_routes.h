#pragma once
// Rows of the farm list, a new farm, the overview of every farm, the
// farmer's reputation, and one farm's edit form and production profile.

#include "core/routing/route_rows.h"

namespace hub::farms {

routing::RouteRows farmsRoutes();

}  // namespace hub::farms
