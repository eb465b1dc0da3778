#pragma once
// The rows of the seller's desk: a listing's create, edit, images and sell
// assist pages, and the seller hub with its inbox, unsettled orders,
// fulfilment settings, run sheet and priority listings.

#include "core/routing/route_rows.h"

namespace hub::seller_tools {

routing::RouteRows sellerToolsRoutes();

}  // namespace hub::seller_tools
