/*
 * Loads the product first and then its ratings, so a missing product ends the load before ratings
 * are requested.
 */
#include "features/marketplace/presentation/providers/product_page_provider.h"

#include <stdexcept>

#include "features/marketplace/data/marketplace_service.h"

namespace hub::marketplace {

engine::Task<ProductPage> fetchProductPage(platform::Ref ref, std::int64_t productId) {
  auto service = ref.read(marketplaceServiceProvider);
  auto fetching = service->getProduct(productId);
  auto product = co_await fetching;
  if (!product) throw std::runtime_error("No product");
  ProductPage page{.product = std::move(*product)};
  try {
    auto rating = service->getRatingsSummary(productId);
    page.ratings = co_await rating;
  } catch (const engine::Cancelled&) {
    // Cancellation must be rethrown, or the handler below would turn it into a finished page
    // without ratings.
    throw;
  } catch (...) {
    page.ratings.reset();
  }
  co_return page;
}

}  // namespace hub::marketplace
