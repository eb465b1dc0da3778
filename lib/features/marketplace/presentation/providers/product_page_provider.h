#pragma once
// One listing's detail page: the product and its buyer ratings, by product
// id. A reload (invalidate) shows the last page as reloading and only the
// newest load's answer counts. An empty answer fails as "No product"; the
// ratings are left out when they cannot be read.

#include <cstdint>
#include <optional>

#include "features/marketplace/data/product_details.h"
#include "platform/state/future_provider.h"

namespace hub::marketplace {

struct ProductPage {
  ProductDetails product;
  std::optional<RatingsSummary> ratings;
};

engine::Task<ProductPage> fetchProductPage(platform::Ref ref, std::int64_t productId);

inline const auto productPageProvider =
    platform::FutureProvider<ProductPage>::family<std::int64_t>(fetchProductPage, true);

}  // namespace hub::marketplace
