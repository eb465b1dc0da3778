/*
 * Maps the seller's paths to their pages. Each page row pairs a path pattern with a builder that
 * makes the page from the matched route, and sellerToolsRoutes returns all rows as one value for
 * the caller to use. Pages about a single listing take its id from the path, while the others are
 * built without arguments. The last row has no page and sends the visitor to another path.
 */
#include "features/seller_tools/seller_tools_routes.h"

#include "features/seller_tools/presentation/pages/create_product_page.h"
#include "features/seller_tools/presentation/pages/edit_product_page.h"
#include "features/seller_tools/presentation/pages/priority_listings_page.h"
#include "features/seller_tools/presentation/pages/product_images_page.h"
#include "features/seller_tools/presentation/pages/sell_assist_page.h"
#include "features/seller_tools/presentation/pages/seller_command_center_page.h"
#include "features/seller_tools/presentation/pages/seller_fulfillment_settings_page.h"
#include "features/seller_tools/presentation/pages/seller_inbox_page.h"
#include "features/seller_tools/presentation/pages/seller_run_sheet_page.h"
#include "features/seller_tools/presentation/pages/seller_unsettled_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::seller_tools {

routing::RouteRows sellerToolsRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  // With segment by segment matching, no two patterns below fit the same path: "new" ends its
  // path, and the ":id" rows each end in a different word. A new row ending in ":id" alone would
  // also fit "/marketplace/products/new", and then order would matter.
  routing::RouteRows rows;
  // Listing management: create, edit and images of one listing.
  rows.push_back(platform::route("/marketplace/products/new",
                                 [](BuildContext&, const RouteState&) { return engine::make<CreateProductPage>(); }));
  // The name passed to requirePathId must equal the one after the colon in the pattern. For
  // "/marketplace/products/42/edit" the id comes from the segment "42".
  rows.push_back(platform::route("/marketplace/products/:id/edit", [](BuildContext&, const RouteState& s) {
    return engine::make<EditProductPage>(platform::requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/marketplace/products/:id/images", [](BuildContext&, const RouteState& s) {
    return engine::make<ProductImagesPage>(platform::requirePathId(s, "id"));
  }));
  // The seller's desk.
  rows.push_back(platform::route("/marketplace/products/:id/sell-assist", [](BuildContext&, const RouteState& s) {
    // The name is optional in the query: "?name=Honey" passes "Honey", and a link without it still
    // opens the page with "Product".
    return engine::make<SellAssistPage>(platform::requirePathId(s, "id"),
                                        platform::queryText(s, "name").value_or("Product"));
  }));
  rows.push_back(platform::route(
      "/marketplace/seller", [](BuildContext&, const RouteState&) { return engine::make<SellerCommandCenterPage>(); }));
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
  // The route state is ignored, so the target is the same for each visit and query values are not
  // carried over.
  rows.push_back(platform::redirectRoute(
      "/marketplace/seller/notify", [](const RouteState&) { return std::optional<std::string>("/crm/broadcast"); }));
  return rows;
}

}  // namespace hub::seller_tools
