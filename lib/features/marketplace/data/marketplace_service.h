#pragma once
// MarketplaceService: the marketplace endpoints. It hands back the decoded
// answers and catches nothing; screens decide what a failure shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/marketplace/data/log_listing_draft.h"
#include "features/marketplace/data/product_catalogue.h"
#include "features/marketplace/data/product_category.h"
#include "features/marketplace/data/product_details.h"

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::marketplace {

class MarketplaceService {
 public:
  explicit MarketplaceService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/marketplace/products/draft-from-log" with the draft: the name of
  // the listing made, as sent ("" when the answer has none).
  engine::Task<std::string> createDraftFromLog(LogListingDraft draft);

  // The catalogue and the product page.
  // GET "/marketplace/products" with the load's query: the page read as
  // cataloguePage reads it.
  engine::Task<CataloguePage> listProducts(CatalogueQuery query);
  // GET "/marketplace/categories": a list of objects, read as categories.
  engine::Task<std::vector<ProductCategory>> listCategories();
  // The seller's listings kept on this device (the signed-in owner's only),
  // most recently changed first, as catalogue entries.
  engine::Task<std::vector<CatalogueEntry>> localCatalogueEntries();
  // GET "/marketplace/products/<id>": the record; none for an empty answer.
  engine::Task<std::optional<ProductDetails>> getProduct(std::int64_t productId);
  // GET "…/<id>/ratings-summary": the summary when the answer is an object.
  engine::Task<std::optional<RatingsSummary>> getRatingsSummary(std::int64_t productId);
  // GET "…/<id>/share" (`deep_link`, `title`, `price_per_unit`, `unit`): the
  // text a share copies (productShareText).
  engine::Task<std::string> getShareText(std::int64_t productId);
  // The owner's quick actions: PUT {quantity_available} (a negative stock
  // raises std::invalid_argument before sending), POST "…/<id>/duplicate"
  // and PUT {status: "inactive"}.
  engine::Task<void> adjustStock(std::int64_t productId, double quantityAvailable);
  engine::Task<void> duplicateProduct(std::int64_t productId);
  engine::Task<void> deactivateProduct(std::int64_t productId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<MarketplaceService> createMarketplaceService(platform::Ref ref);

inline const auto marketplaceServiceProvider =
    platform::Provider<std::shared_ptr<MarketplaceService>>(createMarketplaceService, "marketplaceServiceProvider");

}  // namespace hub::marketplace
