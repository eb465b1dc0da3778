/*
 * Asks the listing service for the images of one product; an error is not caught here, so it
 * reaches whoever awaits the task.
 */
#include "features/seller_tools/presentation/providers/product_images_provider.h"

#include "features/marketplace/data/product_listing_service.h"

namespace hub::seller_tools {

engine::Task<std::vector<marketplace::ProductImage>> fetchProductImages(platform::Ref ref, std::int64_t productId) {
  auto service = ref.read(marketplace::productListingServiceProvider);
  auto listing = service->listImages(productId);
  co_return co_await listing;
}

}  // namespace hub::seller_tools
