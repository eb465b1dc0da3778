#pragma once
// The marketplace's rows of the route table: the catalogue, one listing,
// the buyer's demand post and the price offers.

#include "core/routing/route_rows.h"

namespace hub::marketplace {

routing::RouteRows marketplaceRoutes();

}  // namespace hub::marketplace
