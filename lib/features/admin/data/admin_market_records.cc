/*
 * Turns the marketplace answers into the records the console shows, and words their text lines.
 * Amounts, ids and quantities become text at parsing, so the line builders merely join strings.
 * Amounts pass through adminAmountText, the one place where decimals are rounded; order details
 * add a variant that leaves an absent amount empty. The status lists at the top are shared
 * constants in a fixed order.
 */
#include "features/admin/data/admin_market_records.h"

#include "core/utils/decimal_amount.h"
#include "features/admin/domain/console_times.h"
#include "platform/json/json_fields.h"

namespace hub::admin {

using nlohmann::json;
using platform::optionalAsReceived;
using platform::optionalText;

namespace {

// Gives the received text of a value, or the fallback when optionalAsReceived finds none.
std::string receivedOr(const json& j, std::string_view key, std::string fallback) {
  return optionalAsReceived(j, key).value_or(std::move(fallback));
}

// An amount of the order page: as the cards write it, empty when absent.
std::string amountOrEmpty(const json& j, std::string_view key) {
  const json* value = platform::member(j, key);
  // A null amount counts as absent. The check is needed here because adminAmountText would write
  // "0" for it.
  return value && !value->is_null() ? adminAmountText(value) : std::string();
}

}  // namespace

const std::vector<std::string>& adminOrderStatuses() {
  // Built once at the first call and kept for the life of the program, so the returned reference
  // stays valid.
  static const std::vector<std::string> all{"pending", "confirmed", "processing", "shipped", "delivered", "cancelled"};
  return all;
}

const std::vector<std::string>& adminPaymentStatuses() {
  static const std::vector<std::string> all{"pending", "paid", "failed", "refunded"};
  return all;
}

const std::vector<std::string>& adminProductStatuses() {
  static const std::vector<std::string> all{"pending", "active", "inactive", "sold_out", "rejected"};
  return all;
}

AdminProduct AdminProduct::fromJson(const json& j) {
  AdminProduct p;
  p.id = platform::optionalInt(j, "id");
  p.status = optionalText(j, "status");
  p.name = optionalText(j, "name").value_or("Unknown");
  // The price stays text as received and is not rounded to two decimals, unlike the order amounts.
  p.price = receivedOr(j, "price_per_unit", "0");
  p.unit = optionalText(j, "unit").value_or("");
  p.quantity = receivedOr(j, "quantity_available", "0");
  const json& images = platform::arrayAt(j, "product_images");
  // Calling front() on an empty array is undefined, hence the check. A first image without a URL
  // leaves imageUrl unset; later images are not tried.
  if (!images.empty()) p.imageUrl = optionalText(images.front(), "image_url");
  p.farmerId = receivedOr(j, "farmer_id", "");
  return p;
}

std::string AdminProduct::stockLine() const { return price + " / " + unit + "  \u00b7  " + quantity + " available"; }

// Takes a pointer so that a missing member (nullptr) and a JSON null can share the "0" answer.
std::string adminAmountText(const json* value) {
  if (!value || value->is_null()) return "0";
  // The test is on the JSON type, not on the value: 1500.0 is a float and gives "1500.00", while
  // the integer 1500 and the string "1500.005" skip the rounding. A float that DecimalAmount
  // cannot read also falls through to the received text.
  if (value->is_number_float())
    if (const auto amount = DecimalAmount::fromJson(*value)) return amount->fixed(2);
  return platform::textAsReceived(*value);
}

AdminOrder AdminOrder::fromJson(const json& j) {
  AdminOrder o;
  o.id = platform::optionalInt(j, "id");
  // The id is read twice: as an integer for requests and as text for the title, so an order with
  // an id such as "A-12" can still be named.
  o.idText = receivedOr(j, "id", "");
  o.orderNumber = optionalAsReceived(j, "order_number");
  o.status = optionalText(j, "status");
  o.paymentStatus = optionalText(j, "payment_status");
  o.amount = adminAmountText(platform::member(j, "total_amount"));
  o.createdAt = optionalText(j, "created_at");
  o.buyerId = receivedOr(j, "buyer_id", "");
  o.sellerId = receivedOr(j, "seller_id", "");
  return o;
}

std::string AdminOrder::partiesLine() const {
  // An absent payment status is shown as "pending", so this line does not tell the two apart.
  return "Pay: " + paymentStatus.value_or("pending") + " \u00b7 Buyer #" + buyerId + " \u00b7 Seller #" + sellerId;
}

std::string AdminOrderItem::subtitle() const { return quantity + " " + unit + " x " + unitPrice; }

std::string AdminOrderAction::subtitle() const {
  std::string out;
  // A time that actionTimeText cannot word is left out, as if it were absent.
  if (createdAt)
    if (const auto time = actionTimeText(*createdAt)) out = *time;
  // The separator depends on what has been written so far: without a time the line is just "Admin
  // #7", with no leading dot.
  if (adminId) out += (out.empty() ? "" : " \u00b7 ") + std::string("Admin #") + *adminId;
  return out;
}

AdminOrderAction adminOrderActionFromJson(const json& j) {
  return {.description = optionalText(j, "description"),
          .createdAt = optionalText(j, "created_at"),
          .adminId = optionalAsReceived(j, "admin_id")};
}

// Unlike AdminOrder, the detail keeps no integer id, so requests need the id with which the page
// was opened.
AdminOrderDetail AdminOrderDetail::fromJson(const json& j) {
  AdminOrderDetail d;
  d.idText = optionalAsReceived(j, "id");
  d.orderNumber = optionalAsReceived(j, "order_number");
  d.status = optionalText(j, "status");
  d.paymentStatus = optionalText(j, "payment_status");
  d.paymentMethod = optionalText(j, "payment_method");
  // An absent total stays empty here, where the order list would show "0".
  d.totalAmount = amountOrEmpty(j, "total_amount");
  d.buyerId = receivedOr(j, "buyer_id", "");
  d.sellerId = receivedOr(j, "seller_id", "");
  d.shippingAddress = optionalAsReceived(j, "shipping_address");
  d.shippingPhone = optionalAsReceived(j, "shipping_phone");
  d.notes = optionalAsReceived(j, "notes");
  // Items keep the order of the answer, and each missing value gets its own fallback, so an
  // incomplete item still yields a row.
  for (const json& item : platform::arrayAt(j, "items"))
    d.items.push_back({.productName = optionalAsReceived(item, "product_name").value_or("Item"),
                       .quantity = receivedOr(item, "quantity", ""),
                       .unit = receivedOr(item, "unit", ""),
                       .unitPrice = amountOrEmpty(item, "unit_price"),
                       .totalPrice = amountOrEmpty(item, "total_price")});
  return d;
}

}  // namespace hub::admin
