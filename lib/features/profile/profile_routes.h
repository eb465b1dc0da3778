#pragma once
// Rows of the user's own pages: profile, edit, identity verification, public
// profiles, settings and account data.

#include "core/routing/route_rows.h"
#include "features/profile/locations/profile_locations.h"  // the locations of these rows

namespace hub::profile {

routing::RouteRows profileRoutes();

}  // namespace hub::profile
