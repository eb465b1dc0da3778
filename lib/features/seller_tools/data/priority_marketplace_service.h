#pragma once
// PriorityMarketplaceService: the seller's listing boosts. A boosted product
// is listed first in buyers' search and browse lists for as long as the back
// end decides; the seller boosts (or extends) one active product at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/seller_tools/data/listing_boosts.h"
#include "platform/state/provider.h"

namespace hub::seller_tools {

class PriorityMarketplaceService {
 public:
  explicit PriorityMarketplaceService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/marketplace/seller/listing-boosts": the overview object
  // (`active_boosts`).
  engine::Task<nlohmann::json> getOverview();
  // POST "/marketplace/seller/products/<id>/boost" with {}: the answer object
  // (`message`, optional).
  engine::Task<nlohmann::json> boostProduct(std::int64_t productId);
  // GET "/marketplace/products?farmer_id=me&status=active&page_size=50": one
  // page of the seller's active products, its `items` (absent or null: none);
  // `items` of another shape fails the whole answer.
  engine::Task<std::vector<nlohmann::json>> listActiveProducts();

  // The overview, then the active products, read as the page shows them.
  engine::Task<ListingBoosts> listingBoosts();
  // boostProduct, and the answer's `message` ("Listing boosted" when none).
  engine::Task<std::string> boost(std::int64_t productId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<PriorityMarketplaceService> createPriorityMarketplaceService(platform::Ref ref);

inline const auto priorityMarketplaceServiceProvider = platform::Provider<std::shared_ptr<PriorityMarketplaceService>>(
    createPriorityMarketplaceService, "priorityMarketplaceServiceProvider");

}  // namespace hub::seller_tools
