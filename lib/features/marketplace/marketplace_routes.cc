#include "features/marketplace/marketplace_routes.h"

#include "engine/ui/ui.h"
#include "features/marketplace/presentation/pages/create_product_page.h"
#include "features/marketplace/presentation/pages/edit_product_page.h"
#include "features/marketplace/presentation/pages/product_detail_page.h"
#include "features/marketplace/presentation/pages/product_images_page.h"
#include "features/marketplace/presentation/pages/product_list_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::marketplace {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

routing::RouteRows marketplaceRoutes() {
  return {
      // The catalogue and one listing.
      platform::route("/marketplace",
                      [](BuildContext&, const RouteState& s) {
                        return make<ProductListPage>(platform::queryFlag(s, "my_products", "true"), false);
                      }),
      platform::route(
          "/marketplace/products/:id",
          [](BuildContext&, const RouteState& s) { return make<ProductDetailPage>(platform::requirePathId(s, "id")); }),
      // Listing management: create, edit and images of one listing.
      platform::route("/marketplace/products/new",
                      [](BuildContext&, const RouteState&) { return make<CreateProductPage>(); }),
      platform::route(
          "/marketplace/products/:id/edit",
          [](BuildContext&, const RouteState& s) { return make<EditProductPage>(platform::requirePathId(s, "id")); }),
      platform::route(
          "/marketplace/products/:id/images",
          [](BuildContext&, const RouteState& s) { return make<ProductImagesPage>(platform::requirePathId(s, "id")); }),
  };
}

}  // namespace hub::marketplace
