#pragma once
// The rows of the seller tools, market intelligence and credit pages: the
// buyer's demand post, a listing's sell assist, the seller hub with its
// inbox, unsettled orders, fulfilment settings, run sheet and priority
// listings, the price offers, the demand and price boards and the credit
// score.

#include "core/routing/route_rows.h"

namespace hub::marketplace {

routing::RouteRows sellerToolsRoutes();

}  // namespace hub::marketplace
