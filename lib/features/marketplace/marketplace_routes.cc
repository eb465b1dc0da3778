/*
 * Ties four marketplace paths to their pages. Each row pairs a path with a builder that makes the
 * page when the route is opened. Path and query values are read here and handed over as
 * constructor arguments, so these pages need not parse the address.
 */
#include "features/marketplace/marketplace_routes.h"

#include "engine/ui/ui.h"
#include "features/marketplace/presentation/pages/buyer_demand_post_page.h"
#include "features/marketplace/presentation/pages/product_detail_page.h"
#include "features/marketplace/presentation/pages/product_list_page.h"
#include "features/marketplace/presentation/pages/product_offers_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::marketplace {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

routing::RouteRows marketplaceRoutes() {
  // The name after the colon in a path must match the one given to requirePathId, here `id`.
  return {
      // The catalogue and one listing.
      platform::route("/marketplace",
                      [](BuildContext&, const RouteState& s) {
                        // The listing form goes back to this path with `my_products=true`, so the
                        // key and value must stay the same in both places.
                        return make<ProductListPage>(platform::queryFlag(s, "my_products", "true"), false);
                      }),
      platform::route(
          "/marketplace/products/:id",
          [](BuildContext&, const RouteState& s) { return make<ProductDetailPage>(platform::requirePathId(s, "id")); }),
      // What a buyer asks for: the demand post and the price offers.
      platform::route("/marketplace/demand",
                      [](BuildContext&, const RouteState&) { return make<BuyerDemandPostPage>(); }),
      platform::route("/marketplace/offers",
                      [](BuildContext&, const RouteState& s) {
                        return make<ProductOffersPage>(platform::queryText(s, "view"),
                                                       platform::queryNumber(s, "product_id"));
                      }),
  };
}

}  // namespace hub::marketplace
