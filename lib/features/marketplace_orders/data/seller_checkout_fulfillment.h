#pragma once
// One seller's choice at checkout, pickup at one of the offered points or
// delivery to a typed address, and the order it makes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/marketplace/data/cart_item.h"
#include "features/marketplace/data/pickup_options.h"
#include "features/marketplace_orders/data/order_record.h"
#include "platform/state/async_value.h"

namespace hub::marketplace_orders {

inline constexpr const char* kNoSharedPickupPoint =
    "No shared pickup point for all items — choose delivery or remove conflicting items.";

using marketplace::PickupLocation;
using marketplace::PickupOptions;

// What a seller's pickup options hold while they load, once they answered,
// or after the request failed.
using PickupOptionsValue = platform::AsyncValue<PickupOptions>;

// Immutable: a change makes a new record.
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

}  // namespace hub::marketplace_orders
