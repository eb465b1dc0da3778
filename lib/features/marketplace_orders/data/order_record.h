#pragma once
// Order: one marketplace order (one buyer, one seller) as the back end answers
// it, its vocabularies, and the bodies that create an order and record a
// payment received off the platform. Numbers may come as integers or reals;
// the `…Text` members keep them as sent for the screens that show them so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::marketplace_orders {

namespace order_status {
inline constexpr std::string_view pending = "pending";
inline constexpr std::string_view confirmed = "confirmed";
inline constexpr std::string_view processing = "processing";
inline constexpr std::string_view shipped = "shipped";
inline constexpr std::string_view delivered = "delivered";
inline constexpr std::string_view cancelled = "cancelled";
inline constexpr std::string_view refunded = "refunded";
// Lower case, so "Shipped" reads as "shipped".
std::string normalised(std::string_view status);
// Delivered, cancelled and refunded orders are offered no cancel and no
// further status by the seller.
bool isFinal(std::string_view status);
}  // namespace order_status

namespace payment_status {
inline constexpr std::string_view pending = "pending";
inline constexpr std::string_view partial = "partial";
inline constexpr std::string_view paid = "paid";
}  // namespace payment_status

namespace payment_method {
inline constexpr std::string_view cash = "cash";
inline constexpr std::string_view mobileMoney = "mobile_money";
inline constexpr std::string_view bankTransfer = "bank_transfer";
inline constexpr std::string_view other = "other";
bool isKnown(std::string_view method);
}  // namespace payment_method

struct OrderItem {
  std::optional<std::int64_t> productId;
  std::string productName = "Product";
  double quantity = 0;
  std::string quantityText;
  std::string unit;
  DecimalAmount unitPrice;
  std::string unitPriceText;
  DecimalAmount totalPrice;
  std::string totalPriceText;  // "" when missing

  static OrderItem fromJson(const nlohmann::json& json);
};

struct Order {
  std::int64_t id = 0;
  std::optional<std::string> orderNumber;  // as sent
  std::optional<std::string> status;       // lower case
  std::optional<std::string> paymentStatus;
  DecimalAmount totalAmount;
  std::string totalAmountText;  // "" when missing
  std::string currency = "MWK";
  DecimalAmount amountPaid;
  std::vector<OrderItem> items;
  std::optional<std::string> createdAt;
  std::optional<std::string> deliveredAt;
  std::optional<std::int64_t> buyerId;
  std::optional<std::int64_t> sellerId;
  std::string fulfillmentType = "pickup";
  std::optional<std::string> pickupLocationLabel;
  std::optional<std::string> pickupLocationAddress;
  std::optional<std::string> shippingAddress;
  std::optional<std::string> shippingPhone;
  std::optional<std::string> notes;
  std::optional<DecimalAmount> deliveryFeeAmount;
  bool deliveryFeePending = false;  // the JSON true only
  std::string buyerName = "Buyer";
  nlohmann::json raw;

  // Throws platform::JsonFieldError when `json` is not an object or has no
  // integer `id` (it goes into paths and routes), or an amount beyond
  // DecimalAmount's range; items that are not objects are left out.
  static Order fromJson(const nlohmann::json& json);

  // "Order #" and the order number, or the id when there is none.
  std::string title() const;
  // What is left to pay, never below 0.
  DecimalAmount balanceDue() const;
  // Not yet recorded as paid in full.
  bool awaitsPayment() const;
};

struct OrderLine {
  std::int64_t productId = 0;
  std::string productName;
  double quantity = 0;
  DecimalAmount unitPrice;
  std::string unit;
};

// The body of POST "/orders/": one order for one seller.
struct OrderDraft {
  std::int64_t sellerId = 0;
  std::string shippingAddress;
  std::string shippingPhone;  // null when blank
  std::string notes;          // null when blank
  std::string fulfillmentType = "pickup";
  std::optional<std::int64_t> pickupLocationId;  // sent for a pickup only
  std::vector<OrderLine> items;

  nlohmann::ordered_json toJson() const;
};

// The body of PUT "/orders/<id>/settlement": one payment received. The
// status is "partial" while more than 0.01 of `balanceDue` stays unpaid.
struct Settlement {
  DecimalAmount amount;
  DecimalAmount balanceDue;
  std::string paymentMethod{payment_method::cash};
  std::string paymentReference;
  std::string paymentNotes;
  std::string settlementProofUrl;

  std::string resultingStatus() const;
  // Throws std::invalid_argument for an amount not above 0 or a method
  // outside the vocabulary.
  nlohmann::ordered_json toJson() const;
};

// An amount of the settlement sheet's texts and its prefilled field: a whole
// number without decimals ("600"), any other with two ("1500.60"), so that
// the prefill reads back as the amount it says is remaining.
std::string settlementAmountText(const DecimalAmount& amount);
// Why the typed `amount` cannot be recorded against `remaining`, or none
// when it can: "Enter a valid payment amount" when it is no number, zero or
// negative, "Amount is too large" beyond DecimalAmount's range, "Amount
// exceeds remaining balance (<remaining> MWK)" when more than 0.01 above what
// is left.
std::optional<std::string> settlementAmountRefusal(std::string_view amount, const DecimalAmount& remaining);
// A proof link must be an http or https address with a host; anything else
// (a file path, "javascript:", a bare word) is refused.
bool isProofUrl(std::string_view text);
inline constexpr const char* kProofUrlRefusal = "Proof URL must be an http:// or https:// link";

}  // namespace hub::marketplace_orders
