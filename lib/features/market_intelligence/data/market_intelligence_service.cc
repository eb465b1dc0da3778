/*
 * Fetches categories and board pages and posts new entries through a shared API client. Both
 * boards go through the same two helpers and differ in their path, and answers are turned into
 * records before they reach the caller.
 */
#include "features/market_intelligence/data/market_intelligence_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"

namespace hub::market_intelligence {

namespace {

const char* const kDemandBoard = "/market-intelligence/demand-board";
const char* const kPriceBoard = "/market-intelligence/price-board";

// The parameters are taken by value because they live in the coroutine's frame; references could
// dangle once it is suspended at the request.
engine::Task<BoardPage> getBoard(std::shared_ptr<ApiClient> api, std::string path, BoardFilters filters) {
  auto request = api->get(std::move(path), boardQuery(filters));
  auto response = co_await request;
  co_return BoardPage::fromJson(response.data);
}

engine::Task<void> postEntry(std::shared_ptr<ApiClient> api, std::string path, nlohmann::ordered_json body) {
  // The ordered body is passed through orderedJsonBody, as the key order set by the body builders
  // matters to the board.
  auto request = api->post(std::move(path), orderedJsonBody(body));
  co_await request;
}

}  // namespace

engine::Task<std::vector<MarketCategory>> MarketIntelligenceService::getCategories() {
  // A local copy keeps the client alive across the await, even if the service is destroyed
  // meanwhile.
  auto api = api_;
  auto request = api->get("/marketplace/categories");
  auto response = co_await request;
  co_return MarketCategory::listFromJson(response.data);
}

engine::Task<BoardPage> MarketIntelligenceService::getDemandBoard(BoardFilters filters) {
  return getBoard(api_, kDemandBoard, std::move(filters));
}

engine::Task<BoardPage> MarketIntelligenceService::getPriceBoard(BoardFilters filters) {
  // The price board has no demand filter, so a level left in shared filters is dropped before
  // boardQuery would add it.
  filters.demandLevel.reset();
  return getBoard(api_, kPriceBoard, std::move(filters));
}

engine::Task<void> MarketIntelligenceService::postDemand(nlohmann::ordered_json body) {
  return postEntry(api_, kDemandBoard, std::move(body));
}

engine::Task<void> MarketIntelligenceService::addPriceEntry(nlohmann::ordered_json body) {
  return postEntry(api_, kPriceBoard, std::move(body));
}

std::shared_ptr<MarketIntelligenceService> createMarketIntelligenceService(platform::Ref ref) {
  return std::make_shared<MarketIntelligenceService>(ref.watch(apiClientProvider));
}

}  // namespace hub::market_intelligence
