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
#include "features/marketplace_orders/data/order_record.h"
#include "platform/state/async_value.h"

namespace hub::marketplace_orders {

inline constexpr const char* kNoSharedPickupPoint =
    "No shared pickup point for all items — choose delivery or remove conflicting items.";

// A review line's quantity: its plain decimal form with at least one decimal
// (2 → "2.0", 2.25 → "2.25").
std::string reviewQuantityText(double quantity);

// The pickup points the back end offers for one seller's lines.
struct PickupOptions {
  std::vector<nlohmann::json> locations;  // points that serve every line of the seller
  std::optional<std::string> message;     // the back end's note on the options

  static PickupOptions fromJson(const nlohmann::json& answer);
  // The point of that id, when it is one of them.
  const nlohmann::json* location(std::int64_t id) const;
};

// What a seller's pickup options hold while they load, once they answered,
// or after the request failed.
using PickupOptionsValue = platform::AsyncValue<PickupOptions>;

// One seller's choice at checkout. Immutable: a change makes a new record.
struct SellerCheckoutFulfillment {
  std::string fulfillmentType = "pickup";
  std::optional<std::int64_t> pickupLocationId;
  std::string shippingAddress, shippingPhone, notes;  // as typed

  // The choice once `options` answered: "pickup" with the first point chosen
  // when there is one, else "delivery"; what was typed stays.
  SellerCheckoutFulfillment offered(const PickupOptions& options) const;

  // Why Continue cannot pass for this seller: a message, "" to stop
  // silently (options still loading), none when it passes. A pickup with no
  // chosen point never passes: the order would have no place to collect (a
  // failed options request offers none).
  std::optional<std::string> problem(const std::string& sellerName, const PickupOptionsValue& options) const;
  // The body of the seller's order; a pickup names the chosen point of `options`.
  OrderDraft draft(std::int64_t sellerId, const std::vector<marketplace::CartItem>& lines,
                   const PickupOptionsValue& options) const;
};

class CheckoutPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace_orders
