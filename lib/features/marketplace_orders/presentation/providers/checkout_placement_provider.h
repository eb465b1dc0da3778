#pragma once
// The checkout's placement of one order per seller, held by the feature
// rather than the page: once "Place order" starts it, it runs to its end
// whether the checkout stays open or not, so a placed seller's lines always
// leave the cart. Each seller's order is a create that reaches the server
// once (core/offline/create_once.h): after a lost answer the retry, or the
// next run of the app, finds the order instead of placing it again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "features/marketplace_orders/data/order_record.h"
#include "platform/state/notifier_provider.h"

namespace hub::marketplace_orders {

struct SellerOrder {
  OrderDraft draft;
  std::string sellerName;
};

struct CheckoutPlacement {
  bool placing = false;
  bool checking = false;  // a lost answer is being looked up
  // How the last placement ended: every order placed, or the failure's text
  // (with the orders that were placed before it).
  bool placedAll = false;
  std::optional<std::string> failure;
  bool operator==(const CheckoutPlacement&) const = default;
};

class CheckoutPlacementNotifier : public platform::Notifier<CheckoutPlacement> {
 public:
  CheckoutPlacement build() override;
  // Posts the orders in turn; each placed one takes its lines out of the
  // cart at once, and the cart is emptied after the last. Does nothing while
  // a placement runs.
  engine::Task<void> place(std::vector<SellerOrder> orders);

 private:
  std::uint64_t sessionCount_ = 0;  // a new one per session
};

// Kept for the run, so a placement outlives the page; the session's end
// stops it before its next order.
inline const auto checkoutPlacementProvider = platform::NotifierProvider<CheckoutPlacementNotifier>(
    [] { return std::make_unique<CheckoutPlacementNotifier>(); }, "checkoutPlacementProvider");

}  // namespace hub::marketplace_orders
