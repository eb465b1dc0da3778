#pragma once
// The orders list of one orders screen: the server's orders for the status
// and role chosen last, the newest load's answer only.

#include <optional>
#include <string>

#include "features/marketplace_orders/data/order_summary.h"
#include "platform/state/list_notifier.h"

namespace hub::marketplace_orders {

struct OrdersQuery {
  std::optional<std::string> status;  // none: every status
  std::optional<std::string> role;    // "seller", "buyer"; none: the server's choice
  bool operator==(const OrdersQuery&) const = default;
};

using OrdersList = platform::ListNotifier<OrderSummary, OrdersQuery>;

platform::ListSource<OrderSummary, OrdersQuery> ordersSource(platform::Ref ref);

// By the screen's own role ("" when it has none), so that "Sales" and "My
// Orders" keep lists of their own.
inline const auto ordersListProvider = platform::NotifierProvider<OrdersList>::family<std::string>(
    [](const std::string&) { return std::make_unique<OrdersList>(ordersSource); }, true);

}  // namespace hub::marketplace_orders
