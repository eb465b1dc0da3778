#pragma once
// OrderSummary: what an orders list and a placement show of one order, read
// from any object the back end sends (an order with no id is shown, not
// opened). Numbers are kept as sent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hub::marketplace_orders {

// The member `key` as text: a string as it is, a number or boolean as sent;
// none when missing or null.
std::optional<std::string> orderFieldText(const nlohmann::json& record, std::string_view key);

struct OrderSummary {
  std::optional<std::int64_t> id;
  std::optional<std::string> orderNumber;
  std::string idText;  // the id as sent, "" when missing
  std::string status;  // as sent, "" when missing
  std::optional<std::string> paymentStatus;
  std::optional<std::string> createdAt;  // ISO 8601 as sent
  std::string totalAmountText = "0";

  static OrderSummary fromJson(const nlohmann::json& record);

  // The order number, else "Order #" and the id.
  std::string title() const;
};

}  // namespace hub::marketplace_orders
