#pragma once
// The images of one listing as the back end holds them now: fetched when the
// image manager first watches it, dropped when it closes, fetched again on
// invalidate after every change the manager makes.

#include <cstdint>
#include <vector>

#include "features/marketplace/data/product_image.h"

#include "platform/state/future_provider.h"

namespace hub::seller_tools {

engine::Task<std::vector<marketplace::ProductImage>> fetchProductImages(platform::Ref ref, std::int64_t productId);

inline const auto productImagesProvider =
    platform::FutureProvider<std::vector<marketplace::ProductImage>>::family<std::int64_t>(fetchProductImages, true);

}  // namespace hub::seller_tools
