#pragma once
// The console's market records: a product listing, an order of the orders
// tab, and one order in full with its items and the administrators' actions
// on it. Values shown "as received" are kept as their received text; an id
// that is not an integer is kept for the title only and offers no action.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::admin {

// The order statuses the orders tab filters by and an override may set, and
// the payment statuses of a settlement, in their order.
const std::vector<std::string>& adminOrderStatuses();
const std::vector<std::string>& adminPaymentStatuses();
const std::vector<std::string>& adminProductStatuses();

struct AdminProduct {
  std::optional<std::int64_t> id;
  std::optional<std::string> status;  // as it came: the menu compares it exactly
  std::string name = "Unknown";
  std::string price = "0";  // price_per_unit as received
  std::string unit;
  std::string quantity = "0";           // quantity_available as received
  std::optional<std::string> imageUrl;  // the first "product_images" element's "image_url"
  std::string farmerId;                 // as received, empty when absent

  static AdminProduct fromJson(const nlohmann::json& json);

  std::string statusText() const { return status.value_or("unknown"); }
  // "2500 / tray  ·  40 available"
  std::string stockLine() const;
};

// An amount as the card shows it: a number with a fraction with exactly two
// decimals, rounded on its decimal text (1500.005 → "1500.01"); anything else
// as received; "0" when absent.
std::string adminAmountText(const nlohmann::json* value);

struct AdminOrder {
  std::optional<std::int64_t> id;
  std::string idText;  // the "id" as received, for the title
  std::optional<std::string> orderNumber;
  std::optional<std::string> status;
  std::optional<std::string> paymentStatus;
  std::string amount = "0";
  std::optional<std::string> createdAt;
  std::string buyerId, sellerId;  // as received

  static AdminOrder fromJson(const nlohmann::json& json);

  // The order_number, else the id.
  std::string number() const { return orderNumber.value_or(idText); }
  std::string statusText() const { return status.value_or("unknown"); }
  // "Pay: pending · Buyer #3 · Seller #4"
  std::string partiesLine() const;
};

struct AdminOrderItem {
  std::string productName = "Item";
  std::string quantity, unit;         // as received, empty when absent
  std::string unitPrice, totalPrice;  // as adminAmountText writes them, empty when absent

  // quantity + " " + unit + " x " + unit_price
  std::string subtitle() const;
};

struct AdminOrderAction {
  std::optional<std::string> description;
  std::optional<std::string> createdAt;
  std::optional<std::string> adminId;

  std::string title() const { return description.value_or("Admin action"); }
  // The time ("Jan 5, 2025 3:07 PM") and "Admin #7", each when present, joined by " · ".
  std::string subtitle() const;
};

struct AdminOrderDetail {
  std::optional<std::string> idText;
  std::optional<std::string> orderNumber;
  std::optional<std::string> status;
  std::optional<std::string> paymentStatus;
  std::optional<std::string> paymentMethod;
  std::string totalAmount;        // as adminAmountText writes it, empty when absent
  std::string buyerId, sellerId;  // as received, empty when absent
  std::optional<std::string> shippingAddress, shippingPhone, notes;
  std::vector<AdminOrderItem> items;

  static AdminOrderDetail fromJson(const nlohmann::json& json);
  std::string number() const { return orderNumber.value_or(idText.value_or("")); }
};

// Both answers of the detail page; no order when the order answer was empty.
struct AdminOrderPage {
  std::optional<AdminOrderDetail> order;
  std::vector<AdminOrderAction> actions;
};

AdminOrderAction adminOrderActionFromJson(const nlohmann::json& json);

}  // namespace hub::admin
