/*
 * Sends each offer action as one request through the shared API client, taking its URLs from the
 * paths helpers. Calls that change an offer discard the answer's body, so a caller wanting the new
 * state must list again. Reading goes in two steps: listOffers checks the shape and offersFor
 * parses the records.
 */
#include "features/marketplace/data/marketplace_offers_service.h"

#include "core/network/api_client_provider.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_paths.h"

namespace hub::marketplace {

engine::Task<void> MarketplaceOffersService::createOffer(nlohmann::json offer) {
  // The coroutine holds its own reference to the client, so the request does not depend on this
  // service outliving the suspension; the other methods do the same.
  auto api = api_;
  co_await api->post(paths::offers(), std::move(offer));
}

engine::Task<std::vector<nlohmann::json>> MarketplaceOffersService::listOffers(std::string role) {
  auto api = api_;
  auto request = api->get(paths::offers(), {{"role", std::move(role)}});
  auto response = co_await request;
  co_return listAnswer(response.data, paths::offers());
}

engine::Task<std::vector<PriceOffer>> MarketplaceOffersService::offersFor(std::string role) {
  auto listing = listOffers(std::move(role));
  const auto records = co_await listing;
  std::vector<PriceOffer> offers;
  offers.reserve(records.size());
  // Each record is known to be an object by now, and the server's order is kept.
  for (const auto& record : records) offers.push_back(PriceOffer::fromJson(record));
  co_return offers;
}

engine::Task<void> MarketplaceOffersService::sellerRespond(std::int64_t offerId, std::string action,
                                                           std::optional<DecimalAmount> counterPrice) {
  nlohmann::json body = {{"action", std::move(action)}};
  // Without a counter price the key is absent, not null.
  if (counterPrice) body["counter_price"] = counterPrice->toJson();
  auto api = api_;
  co_await api->post(paths::offerChild(offerId, "respond"), std::move(body));
}

engine::Task<void> MarketplaceOffersService::buyerRespond(std::int64_t offerId, std::string action) {
  nlohmann::json body = nlohmann::json::object();
  body["action"] = std::move(action);
  auto api = api_;
  co_await api->post(paths::offerChild(offerId, "buyer-respond"), std::move(body));
}

engine::Task<void> MarketplaceOffersService::cancelOffer(std::int64_t offerId) {
  auto api = api_;
  co_await api->post(paths::offerChild(offerId, "cancel"));
}

engine::Task<void> MarketplaceOffersService::updateOffer(std::int64_t offerId, nlohmann::json changes) {
  auto api = api_;
  co_await api->patch(paths::offer(offerId), std::move(changes));
}

std::shared_ptr<MarketplaceOffersService> createMarketplaceOffersService(platform::Ref ref) {
  return std::make_shared<MarketplaceOffersService>(ref.watch(apiClientProvider));
}

}  // namespace hub::marketplace
