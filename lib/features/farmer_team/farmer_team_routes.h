#pragma once
// The row of the farm team, "/farmer-team".

#include "core/routing/route_rows.h"

namespace hub::farmer_team {

routing::RouteRows farmerTeamRoutes();

}  // namespace hub::farmer_team
