#pragma once
// The rows of the seller tools: the buyer's demand post, a listing's sell
// assist, the seller hub with its inbox, unsettled orders, fulfilment
// settings, run sheet and priority listings, and the price offers.

#include "core/routing/route_rows.h"

namespace hub::marketplace {

routing::RouteRows sellerToolsRoutes();

}  // namespace hub::marketplace
