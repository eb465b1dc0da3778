#pragma once
// "/marketplace/cart": the shared cart by seller, with quantities, removal,
// the order total and the way on to the checkout. Everything shown is
// recomputed from `cartProvider`; every change goes through `CartNotifier`.

#include <string>

#include "core/utils/decimal_amount.h"
#include "engine/ui/component.h"

namespace hub::marketplace_orders {

// The cart's money form: two decimals then " MWK" (1234.5 → "1234.50 MWK").
std::string cartMoney(const DecimalAmount& amount);
// A quantity with no decimals when whole, else one (2 → "2", 2.5 → "2.5").
std::string cartQuantityText(double quantity);
// The quantity the minus button leaves: one less, unless that falls below
// the line's minimum, when the line stays as it is (minus never removes).
double quantityAfterMinus(double quantity, double minimum);

class CartPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace_orders
