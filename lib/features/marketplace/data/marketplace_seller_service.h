#pragma once
// MarketplaceSellerService: the signed-in seller's marketplace requests (inbox,
// run sheet and its PDF, unsettled orders, pickup locations, an order's
// delivery fee) and the two public lookups of checkout (a seller's fulfilment
// settings, the pickup options for a set of products). One request per call;
// answers come back as maps or lists of maps, and every failure, including
// an answer of the wrong shape (AnswerFormatError), reaches the caller.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/utils/decimal_amount.h"
#include "features/marketplace/data/pickup_options.h"
#include "features/marketplace/data/seller_fulfillment.h"
#include "platform/state/provider.h"

namespace hub::marketplace {

inline constexpr const char* kInvalidPdfMessage = "Server returned an invalid PDF. Try again or contact support.";

class MarketplaceSellerService {
 public:
  explicit MarketplaceSellerService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/marketplace/sellers/<id>/fulfillment".
  engine::Task<SellerFulfillment> getSellerFulfillment(std::int64_t sellerId);
  // PUT "/orders/<id>/delivery-fee" {delivery_fee_amount, delivery_fee_notes
  // only when the notes are not empty}.
  engine::Task<void> setOrderDeliveryFee(std::int64_t orderId, std::string notes, DecimalAmount amount);
  // GET "/marketplace/seller/inbox", "…/run-sheet?date=", "…/unsettled-orders"
  // and "…/pickup-locations": lists of maps.
  engine::Task<std::vector<nlohmann::json>> getInbox();
  engine::Task<std::vector<nlohmann::json>> getRunSheet(std::string date);
  engine::Task<std::vector<nlohmann::json>> getUnsettledOrders();
  engine::Task<std::vector<nlohmann::json>> listPickupLocations();
  // GET "/marketplace/seller/run-sheet/pdf?date=" as bytes: returned unchanged
  // when they begin with "%PDF", else std::runtime_error(kInvalidPdfMessage).
  engine::Task<platform::http::Bytes> downloadRunSheetPdf(std::string date);
  // POST "/marketplace/seller/pickup-locations" with `location`: the created one.
  engine::Task<nlohmann::json> createPickupLocation(nlohmann::json location);
  // DELETE "/marketplace/seller/pickup-locations/<id>".
  engine::Task<void> deletePickupLocation(std::int64_t locationId);
  // GET "/marketplace/checkout/pickup-options?seller_id=&product_ids=3,7,9".
  engine::Task<PickupOptions> getCheckoutPickupOptions(std::int64_t sellerId, std::vector<std::int64_t> productIds);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<MarketplaceSellerService> createMarketplaceSellerService(platform::Ref ref);

inline const auto marketplaceSellerServiceProvider = platform::Provider<std::shared_ptr<MarketplaceSellerService>>(
    createMarketplaceSellerService, "marketplaceSellerServiceProvider");

}  // namespace hub::marketplace
