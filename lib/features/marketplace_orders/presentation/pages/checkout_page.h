#pragma once
// "/marketplace/checkout": the cart turned into one order per seller over
// three steps (review, pickup or delivery per seller, how to pay the farmer).

#include "engine/ui/component.h"
#include "features/marketplace_orders/data/seller_checkout_fulfillment.h"

namespace hub::marketplace_orders {

class CheckoutPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace_orders
