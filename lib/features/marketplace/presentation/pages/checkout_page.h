#pragma once
// "/marketplace/checkout": the cart turned into one order per seller over
// three steps (review, pickup or delivery per seller, how to pay the farmer).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/component.h"
#include "features/marketplace/data/cart_item.h"
#include "features/marketplace/data/order_record.h"

namespace hub::marketplace {

inline constexpr const char* kNoSharedPickupPoint =
    "No shared pickup point for all items — choose delivery or remove conflicting items.";

// One seller's choice at checkout. Immutable: a change makes a new record.
struct SellerCheckoutFulfillment {
  std::string fulfillmentType = "pickup";
  std::optional<std::int64_t> pickupLocationId;
  std::string shippingAddress, shippingPhone, notes;  // as typed
  std::vector<nlohmann::json> locations;              // points that serve every line of the seller
  std::optional<std::string> message;                 // the back end's note on the options
  bool loaded = false;
  bool failed = false;  // the options request failed: the form offers to ask again

  // From the pickup-options answer: "pickup" with the first point chosen
  // when there is one, else "delivery".
  static SellerCheckoutFulfillment fromOptions(const nlohmann::json& answer);
  // What a failed options request leaves: a pickup with nowhere to collect.
  static SellerCheckoutFulfillment afterFailure();

  // Why Continue cannot pass for this seller: a message, "" to stop
  // silently (options still loading), none when it passes. A pickup with no
  // chosen point never passes: the order would have no place to collect.
  std::optional<std::string> problem(const std::string& sellerName) const;
  // The body of the seller's order.
  OrderDraft draft(std::int64_t sellerId, const std::vector<CartItem>& lines) const;
};

class CheckoutPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace
