/*
 * Calls the listing boost endpoints and shapes their answers for the priority listings page. The
 * lower-level methods each make one request and pass the answer through a shape check that is
 * given the path; listingBoosts and boost build on them and return display values. Failures travel
 * to the caller as exceptions.
 */
#include "features/seller_tools/data/priority_marketplace_service.h"

#include "core/network/api_client_provider.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/json/json_values.h"

namespace hub::seller_tools {

engine::Task<nlohmann::json> PriorityMarketplaceService::getOverview() {
  const std::string path = marketplace::paths::seller("listing-boosts");
  // The local copy keeps the client alive during the await, independent of this service.
  auto api = api_;
  auto request = api->get(path);
  auto response = co_await request;
  co_return marketplace::objectAnswer(response.data, path);
}

engine::Task<nlohmann::json> PriorityMarketplaceService::boostProduct(std::int64_t productId) {
  const std::string path = marketplace::paths::sellerProductBoost(productId);
  auto api = api_;
  auto request = api->post(path, nlohmann::json::object());
  auto response = co_await request;
  co_return marketplace::objectAnswer(response.data, path);
}

engine::Task<std::vector<nlohmann::json>> PriorityMarketplaceService::listActiveProducts() {
  const std::string path = marketplace::paths::products();
  auto api = api_;
  // Only one page is requested, so at most the 50 products asked for are offered for boosting.
  auto request = api->get(path, {{"farmer_id", "me"}, {"status", "active"}, {"page_size", "50"}});
  auto response = co_await request;
  const auto page = marketplace::objectAnswer(response.data, path);
  const auto items = page.find("items");
  // Checked before listAnswer, because missing items mean an empty list here and not a malformed
  // answer.
  if (items == page.end() || items->is_null()) co_return std::vector<nlohmann::json>{};
  co_return marketplace::listAnswer(*items, path);
}

// The requests run one after the other, so a failed overview means the products are never asked
// for. The service must outlive the first await, since a member is called after it.
engine::Task<ListingBoosts> PriorityMarketplaceService::listingBoosts() {
  auto overview = getOverview();
  const auto boosts = co_await overview;
  auto products = listActiveProducts();
  const auto active = co_await products;
  co_return ListingBoosts::fromJson(boosts, active);
}

engine::Task<std::string> PriorityMarketplaceService::boost(std::int64_t productId) {
  auto boosting = boostProduct(productId);
  const auto answer = co_await boosting;
  co_return platform::stringAt(answer, "message").value_or("Listing boosted");
}

// Watching the client provider rebuilds the service when the client changes.
std::shared_ptr<PriorityMarketplaceService> createPriorityMarketplaceService(platform::Ref ref) {
  return std::make_shared<PriorityMarketplaceService>(ref.watch(apiClientProvider));
}

}  // namespace hub::seller_tools
