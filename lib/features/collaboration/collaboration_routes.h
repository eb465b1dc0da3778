#pragma once
// The collaboration pages' rows of the route table ("/collaborations…").

#include "core/routing/route_rows.h"
#include "features/collaboration/locations/collaboration_locations.h"

namespace hub::collaboration {

routing::RouteRows collaborationRoutes();

}  // namespace hub::collaboration
