/*
 * Carries one seller's fulfillment through checkout: offered() sets a starting choice from the
 * pickup points, problem() says whether the choice can go ahead, and draft() turns it into an
 * order. All three are const and return new values, so the caller has to store what offered()
 * gives back.
 */
#include "features/marketplace_orders/data/seller_checkout_fulfillment.h"

#include "core/utils/text.h"

namespace hub::marketplace_orders {

SellerCheckoutFulfillment SellerCheckoutFulfillment::offered(const PickupOptions& options) const {
  SellerCheckoutFulfillment f = *this;
  f.fulfillmentType = options.locations.empty() ? "delivery" : "pickup";
  f.pickupLocationId = options.locations.empty() ? std::nullopt : options.locations.front().id;
  return f;
}

std::optional<std::string> SellerCheckoutFulfillment::problem(const std::string& sellerName,
                                                              const PickupOptionsValue& options) const {
  // Comes before the type is looked at, so a delivery waits for the options too.
  if (options.isLoading()) return std::string();
  if (fulfillmentType == "pickup") {
    const PickupOptions* offered = options.value() ? &*options.value() : nullptr;
    // A request that left no value falls through to the fixed text; an answer with no points gives
    // its own message first, if it has one.
    if (offered && !offered->locations.empty())
      return pickupLocationId ? std::nullopt : std::optional<std::string>("Select a pickup location for " + sellerName);
    if (offered && offered->message && !offered->message->empty()) return *offered->message;
    return std::string(kNoSharedPickupPoint);
  }
  if (trim(shippingAddress).empty()) return "Enter delivery address for " + sellerName;
  return std::nullopt;
}

OrderDraft SellerCheckoutFulfillment::draft(std::int64_t sellerId, const std::vector<marketplace::CartItem>& lines,
                                            const PickupOptionsValue& options) const {
  OrderDraft d;
  d.sellerId = sellerId;
  d.fulfillmentType = fulfillmentType;
  d.shippingAddress = trim(shippingAddress);
  // For a pickup, the chosen point's text replaces the typed address: label "Depot" and address
  // "Main Road" give "Depot: Main Road".
  if (fulfillmentType == "pickup" && pickupLocationId) {
    d.pickupLocationId = pickupLocationId;
    if (const PickupLocation* l = options.value() ? options.value()->location(*pickupLocationId) : nullptr)
      d.shippingAddress = l->label.value_or("") + ": " + l->address.value_or("");
  }
  d.shippingPhone = trim(shippingPhone);
  d.notes = trim(notes);
  for (const auto& line : lines)
    d.items.push_back({.productId = line.productId,
                       .productName = line.productName,
                       .quantity = line.quantity,
                       .unitPrice = line.pricePerUnit,
                       .unit = line.unit});
  return d;
}

}  // namespace hub::marketplace_orders
