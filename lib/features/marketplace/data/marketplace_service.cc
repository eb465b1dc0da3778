/*
 * Sends the catalogue, product page and owner requests through the shared client and converts the
 * JSON answers into the marketplace's own types. Reads differ in how they take an empty or odd
 * answer: some return nothing, others leave it to the shape check to refuse. Owner actions wait
 * for the request to finish and discard its body. Reading the local listings is the exception that
 * makes no request and goes to the device's repository.
 */
#include "features/marketplace/data/marketplace_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/product_local_repository.h"
#include "features/marketplace/data/product_record.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

engine::Task<std::string> MarketplaceService::createDraftFromLog(LogListingDraft draft) {
  auto api = api_;
  auto posting = api->post("/marketplace/products/draft-from-log", orderedJsonBody(draft.toJson()));
  // The decoded answer is copied into a local because `name` below points inside it; pointing into
  // the awaited temporary would leave a dangling pointer.
  const auto answer = (co_await posting).data;
  const nlohmann::json* name = platform::member(answer, "name");
  co_return name ? platform::textAsReceived(*name) : std::string();
}

engine::Task<CataloguePage> MarketplaceService::listProducts(CatalogueQuery query) {
  auto api = api_;
  auto request = api->get(paths::products(), query.toQuery());
  auto response = co_await request;
  co_return cataloguePage(objectAnswer(response.data, paths::products()));
}

engine::Task<std::vector<ProductCategory>> MarketplaceService::listCategories() {
  auto api = api_;
  auto request = api->get("/marketplace/categories");
  auto response = co_await request;
  std::vector<ProductCategory> categories;
  // A null answer counts as no categories and returns before the list check, which is left to
  // judge the other shapes.
  if (response.data.is_null()) co_return categories;
  for (const auto& record : listAnswer(response.data, "/marketplace/categories"))
    categories.push_back(ProductCategory::fromJson(record));
  co_return categories;
}

engine::Task<std::vector<CatalogueEntry>> MarketplaceService::localCatalogueEntries() {
  // The repository lives in this frame: its read runs as one of its members.
  const offline::ProductLocalRepository repository;
  auto reading = repository.getAllLocal();
  const auto rows = co_await reading;
  std::vector<CatalogueEntry> entries;
  entries.reserve(rows.size());
  for (const auto& row : rows) entries.push_back(CatalogueEntry::fromLocal(row));
  co_return entries;
}

engine::Task<std::optional<ProductDetails>> MarketplaceService::getProduct(std::int64_t productId) {
  auto api = api_;
  const std::string path = paths::product(productId);
  auto request = api->get(path);
  auto response = co_await request;
  // Only a null answer means "no such record" here. Any other answer goes through the object
  // check, so a malformed one is not mistaken for a missing product.
  if (response.data.is_null()) co_return std::nullopt;
  co_return ProductDetails::fromJson(objectAnswer(response.data, path));
}

engine::Task<std::optional<RatingsSummary>> MarketplaceService::getRatingsSummary(std::int64_t productId) {
  auto api = api_;
  auto request = api->get(paths::productChild(productId, "ratings-summary"));
  auto response = co_await request;
  // More lenient than getProduct: a list, a text or null all give no summary, so an odd answer
  // here does not raise a shape error.
  if (!response.data.is_object()) co_return std::nullopt;
  co_return RatingsSummary::fromJson(response.data);
}

engine::Task<std::string> MarketplaceService::getShareText(std::int64_t productId) {
  auto api = api_;
  const std::string path = paths::productChild(productId, "share");
  auto request = api->get(path);
  auto response = co_await request;
  co_return productShareText(objectAnswer(response.data, path), productId);
}

engine::Task<void> MarketplaceService::adjustStock(std::int64_t productId, double quantityAvailable) {
  // Written as a negated `>=` so that NaN is refused too, since every comparison with NaN is false
  // and `quantityAvailable < 0` would let it through. Zero passes; -0.5 throws before the client
  // is used.
  if (!(quantityAvailable >= 0)) throw std::invalid_argument("Quantity available cannot be negative");
  auto api = api_;
  co_await api->put(paths::product(productId), stockBody(quantityAvailable));
}

engine::Task<void> MarketplaceService::duplicateProduct(std::int64_t productId) {
  auto api = api_;
  co_await api->post(paths::productChild(productId, "duplicate"));
}

// Sends a PUT to the same path as adjustStock, so the body alone tells the two changes apart.
engine::Task<void> MarketplaceService::deactivateProduct(std::int64_t productId) {
  auto api = api_;
  co_await api->put(paths::product(productId), deactivateBody());
}

std::shared_ptr<MarketplaceService> createMarketplaceService(platform::Ref ref) {
  return std::make_shared<MarketplaceService>(ref.watch(apiClientProvider));
}

}  // namespace hub::marketplace
