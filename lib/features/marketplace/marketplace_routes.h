#pragma once
// The marketplace's rows of the route table.

#include "core/routing/route_rows.h"

namespace hub::marketplace {

routing::RouteRows marketplaceRoutes();

}  // namespace hub::marketplace
