#pragma once
// The rows of every marketplace folder in one list, for tests whose pages lead
// from one folder's screens to another's (a listing's detail to the cart, the
// seller hub to the offers).

#include "core/routing/route_rows.h"
#include "features/marketplace/marketplace_routes.h"
#include "features/marketplace_orders/marketplace_orders_routes.h"
#include "features/seller_tools/seller_tools_routes.h"

namespace hub::marketplace::testing {

inline routing::RouteRows marketplaceRows() {
  routing::RouteRows rows = marketplaceRoutes();
  routing::appendRows(rows, marketplace_orders::marketplaceOrdersRoutes());
  routing::appendRows(rows, seller_tools::sellerToolsRoutes());
  return rows;
}

}  // namespace hub::marketplace::testing
