/*
 * Maps the purchase paths to their pages, taking from the route just what a page needs: nothing
 * for the cart and checkout, the role from the query for an orders list, and the id from the path
 * for one order.
 */
#include "features/marketplace_orders/marketplace_orders_routes.h"

#include "engine/ui/ui.h"
#include "features/marketplace_orders/presentation/pages/cart_page.h"
#include "features/marketplace_orders/presentation/pages/checkout_page.h"
#include "features/marketplace_orders/presentation/pages/order_detail_page.h"
#include "features/marketplace_orders/presentation/pages/orders_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::marketplace_orders {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

routing::RouteRows marketplaceOrdersRoutes() {
  // Both orders paths build the same page, and "?role=seller" on either hands it "seller". The
  // cart and checkout pages navigate by these strings ("/marketplace/checkout",
  // "/marketplace/orders"), so a changed path must be changed there too.
  return {
      // The purchase: cart, checkout, orders and one order.
      platform::route("/marketplace/cart", [](BuildContext&, const RouteState&) { return make<CartPage>(); }),
      platform::route("/marketplace/checkout", [](BuildContext&, const RouteState&) { return make<CheckoutPage>(); }),
      platform::route(
          "/marketplace/orders",
          [](BuildContext&, const RouteState& s) { return make<OrdersPage>(platform::queryText(s, "role")); }),
      platform::route("/orders", [](BuildContext&,
                                    const RouteState& s) { return make<OrdersPage>(platform::queryText(s, "role")); }),
      platform::route(
          "/marketplace/orders/:id",
          [](BuildContext&, const RouteState& s) { return make<OrderDetailPage>(platform::requirePathId(s, "id")); }),
  };
}

}  // namespace hub::marketplace_orders
