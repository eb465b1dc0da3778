/*
 * Builds the table that ties the seller tools' paths to their pages. Each row pairs a path pattern
 * with a callback that makes the page from the route's state, and the last row redirects instead
 * of building anything. Most callbacks ignore the state; sell assist and offers read their
 * arguments from the path or the query and hand them to the page's constructor. Nothing is kept
 * between calls, so the caller owns the returned rows.
 */
#include "features/marketplace/seller_tools_routes.h"

#include "features/marketplace/presentation/pages/buyer_demand_post_page.h"
#include "features/marketplace/presentation/pages/priority_listings_page.h"
#include "features/marketplace/presentation/pages/product_offers_page.h"
#include "features/marketplace/presentation/pages/sell_assist_page.h"
#include "features/marketplace/presentation/pages/seller_command_center_page.h"
#include "features/marketplace/presentation/pages/seller_fulfillment_settings_page.h"
#include "features/marketplace/presentation/pages/seller_inbox_page.h"
#include "features/marketplace/presentation/pages/seller_run_sheet_page.h"
#include "features/marketplace/presentation/pages/seller_unsettled_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::marketplace {

routing::RouteRows sellerToolsRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(platform::route("/marketplace/demand",
                                 [](BuildContext&, const RouteState&) { return engine::make<BuyerDemandPostPage>(); }));
  // The listing is identified by the path, while its name travels in the query as display text. A
  // link without `name` still opens, with "Product" in its place.
  rows.push_back(platform::route("/marketplace/products/:id/sell-assist", [](BuildContext&, const RouteState& s) {
    return engine::make<SellAssistPage>(platform::requirePathId(s, "id"),
                                        platform::queryText(s, "name").value_or("Product"));
  }));
  rows.push_back(platform::route(
      "/marketplace/seller", [](BuildContext&, const RouteState&) { return engine::make<SellerCommandCenterPage>(); }));
  // Both filters come from the query, so one path serves the whole offers page and its narrowed
  // views, such as "/marketplace/offers?product_id=12".
  rows.push_back(platform::route("/marketplace/offers", [](BuildContext&, const RouteState& s) {
    return engine::make<ProductOffersPage>(platform::queryText(s, "view"), platform::queryNumber(s, "product_id"));
  }));
  rows.push_back(platform::route("/marketplace/seller/inbox",
                                 [](BuildContext&, const RouteState&) { return engine::make<SellerInboxPage>(); }));
  rows.push_back(platform::route("/marketplace/seller/unsettled",
                                 [](BuildContext&, const RouteState&) { return engine::make<SellerUnsettledPage>(); }));
  rows.push_back(platform::route("/marketplace/seller/settings", [](BuildContext&, const RouteState&) {
    return engine::make<SellerFulfillmentSettingsPage>();
  }));
  rows.push_back(platform::route("/marketplace/seller/run-sheet",
                                 [](BuildContext&, const RouteState&) { return engine::make<SellerRunSheetPage>(); }));
  rows.push_back(platform::route("/marketplace/seller/priority-listings", [](BuildContext&, const RouteState&) {
    return engine::make<PriorityListingsPage>();
  }));
  // The callback returns the same target whatever the state holds, so it copies no query parameter
  // of the old address into the new one.
  rows.push_back(platform::redirectRoute(
      "/marketplace/seller/notify", [](const RouteState&) { return std::optional<std::string>("/crm/broadcast"); }));
  return rows;
}

}  // namespace hub::marketplace
