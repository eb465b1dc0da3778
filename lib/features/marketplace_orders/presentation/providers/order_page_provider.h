#pragma once
// One order's detail page, by order id: the order, the buyer's rating (a
// failure to read it fails the page), the order's context (left empty when
// it cannot be read) and, for the buyer, the payment methods the seller
// accepts (left out when they cannot be read). A reload (invalidate) shows
// the last page as reloading; only the newest load's answer counts.

#include <cstdint>
#include <optional>
#include <string>

#include "features/marketplace_orders/data/order_details.h"
#include "platform/state/future_provider.h"

namespace hub::marketplace_orders {

struct OrderPage {
  OrderDetails details;
  std::optional<OrderRating> rating;
  OrderContext context;
  std::optional<std::string> paymentMethods;
};

engine::Task<OrderPage> fetchOrderPage(platform::Ref ref, std::int64_t orderId);

inline const auto orderPageProvider = platform::FutureProvider<OrderPage>::family<std::int64_t>(fetchOrderPage, true);

}  // namespace hub::marketplace_orders
