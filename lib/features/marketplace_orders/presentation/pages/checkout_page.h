#pragma once
// "/marketplace/checkout": the cart turned into one order per seller over
// three steps (review, pickup or delivery per seller, how to pay the farmer).

#include <string>

#include "engine/ui/component.h"
#include "features/marketplace_orders/data/seller_checkout_fulfillment.h"

namespace hub::marketplace_orders {

// A review line's quantity: its plain decimal form with at least one decimal
// (2 → "2.0", 2.25 → "2.25").
std::string reviewQuantityText(double quantity);

class CheckoutPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace_orders
