#pragma once
// The rows of the purchase and its orders: the cart, checkout, the orders
// list and one order.

#include "core/routing/route_rows.h"

namespace hub::marketplace_orders {

routing::RouteRows marketplaceOrdersRoutes();

}  // namespace hub::marketplace_orders
