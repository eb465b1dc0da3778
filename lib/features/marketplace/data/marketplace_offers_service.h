#pragma once
// MarketplaceOffersService: the price-offer requests under
// "/marketplace/offers". One request per call, no state; every failure, and
// a list answer that is not a list of objects (AnswerFormatError), reaches
// the caller unchanged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/utils/decimal_amount.h"
#include "features/marketplace/data/price_offer.h"
#include "platform/state/provider.h"

namespace hub::marketplace {

class MarketplaceOffersService {
 public:
  explicit MarketplaceOffersService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/marketplace/offers" with `offer` as it stands.
  engine::Task<void> createOffer(nlohmann::json offer);
  engine::Task<void> createOffer(const OfferDraft& offer) { return createOffer(offer.toJson()); }
  // GET "/marketplace/offers?role=" ("buyer" or "seller").
  engine::Task<std::vector<nlohmann::json>> listOffers(std::string role);
  // The same, read as offers.
  engine::Task<std::vector<PriceOffer>> offersFor(std::string role);
  // POST "…/<id>/respond" {action, counter_price only when given}.
  engine::Task<void> sellerRespond(std::int64_t offerId, std::string action,
                                   std::optional<DecimalAmount> counterPrice = std::nullopt);
  // POST "…/<id>/buyer-respond" {action}.
  engine::Task<void> buyerRespond(std::int64_t offerId, std::string action);
  // POST "…/<id>/cancel" without a body.
  engine::Task<void> cancelOffer(std::int64_t offerId);
  // PATCH "…/<id>" with `changes` as they stand (a null message clears it).
  engine::Task<void> updateOffer(std::int64_t offerId, nlohmann::json changes);
  engine::Task<void> updateOffer(std::int64_t offerId, const OfferChanges& changes) {
    return updateOffer(offerId, changes.toJson());
  }

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<MarketplaceOffersService> createMarketplaceOffersService(platform::Ref ref);

inline const auto marketplaceOffersServiceProvider = platform::Provider<std::shared_ptr<MarketplaceOffersService>>(
    createMarketplaceOffersService, "marketplaceOffersServiceProvider");

}  // namespace hub::marketplace
