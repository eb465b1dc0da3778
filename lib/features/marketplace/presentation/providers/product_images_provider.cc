/*
 * Asks the listing service for a product's images and passes on its JSON records; a failed request
 * is left to the caller.
 */
#include "features/marketplace/presentation/providers/product_images_provider.h"

#include "features/marketplace/data/product_listing_service.h"

namespace hub::marketplace {

engine::Task<std::vector<nlohmann::json>> fetchProductImages(platform::Ref ref, std::int64_t productId) {
  auto service = ref.read(productListingServiceProvider);
  auto listing = service->listImages(productId);
  co_return co_await listing;
}

}  // namespace hub::marketplace
