/*
 * Reads one order's JSON object into the plain values an orders list shows, keeping the amount,
 * statuses and order number as text in the form they were sent.
 */
#include "features/marketplace_orders/data/order_summary.h"

#include "platform/json/json_values.h"

namespace hub::marketplace_orders {

using nlohmann::json;

std::optional<std::string> orderFieldText(const json& record, std::string_view key) {
  const json* value = platform::member(record, key);
  if (!value || value->is_null()) return std::nullopt;
  return value->is_string() ? value->get<std::string>() : platform::textAsReceived(*value);
}

OrderSummary OrderSummary::fromJson(const json& record) {
  OrderSummary s;
  s.id = platform::intAt(record, "id");
  s.orderNumber = orderFieldText(record, "order_number");
  // Read a second time as text, so that title() can name an order whose id is no integer: an id
  // "A7" with no order number gives "Order #A7".
  s.idText = orderFieldText(record, "id").value_or("");
  s.status = orderFieldText(record, "status").value_or("");
  s.paymentStatus = orderFieldText(record, "payment_status");
  s.createdAt = platform::stringAt(record, "created_at");
  s.totalAmountText = orderFieldText(record, "total_amount").value_or("0");
  return s;
}

std::string OrderSummary::title() const { return orderNumber ? *orderNumber : "Order #" + idText; }

}  // namespace hub::marketplace_orders
