/*
 * Shapes an order answer into the texts its detail page prints, and reads the smaller answers
 * around it: the rating, the context, a new invoice and a new lead. The order is parsed twice from
 * the same JSON, first into the typed Order and then into display strings, so that the page can
 * show values as they were sent. The two creating functions await a service call and keep a single
 * member of its answer.
 */
#include "features/marketplace_orders/data/order_details.h"

#include "features/accounting/data/accounting_service.h"
#include "features/crm/data/crm_service.h"
#include "features/marketplace/data/member_as_sent.h"
#include "features/marketplace_orders/data/order_summary.h"
#include "platform/json/json_values.h"

namespace hub::marketplace_orders {

using nlohmann::json;

namespace {

// A missing member and a value that yields no decimal both end as zero, so the result is always
// printable: 12.5 gives "12.50", nothing gives "0.00".
std::string twoDecimals(const json& record, std::string_view key) {
  const json* value = platform::member(record, key);
  return (value ? DecimalAmount::fromJson(*value) : std::nullopt).value_or(DecimalAmount()).fixed(2);
}

}  // namespace

OrderDetails OrderDetails::fromJson(const json& raw) {
  // Order::fromJson runs first, so a record it rejects throws before any text is read.
  OrderDetails d{.order = Order::fromJson(raw)};
  // Order holds the status in lower case; this keeps the sent spelling, so "Shipped" stays
  // "Shipped" here and is "shipped" in `order`.
  d.statusAsSent = orderFieldText(raw, "status").value_or("");
  d.createdAt = platform::stringAt(raw, "created_at");
  d.deliveredAt = platform::stringAt(raw, "delivered_at");
  d.paymentStatus = orderFieldText(raw, "payment_status");
  for (const auto& item : platform::arrayAt(raw, "items")) {
    // Order::fromJson skips the same entries, so `lines` and `order.items` match index by index.
    if (!item.is_object()) continue;
    // A quantity of 2, unit "kg" and unit price 150 read "2 kg × 150".
    d.lines.push_back({.name = orderFieldText(item, "product_name").value_or("Product"),
                       .quantity = marketplace::memberAsSent(item, "quantity") + " " +
                                   orderFieldText(item, "unit").value_or("") + " × " +
                                   marketplace::memberAsSent(item, "unit_price"),
                       .total = twoDecimals(item, "total_price")});
  }
  d.totalText = twoDecimals(raw, "total_amount");
  d.fulfillmentType = orderFieldText(raw, "fulfillment_type").value_or("pickup");
  d.pickupLocationLabel = orderFieldText(raw, "pickup_location_label");
  d.pickupLocationAddress = orderFieldText(raw, "pickup_location_address");
  d.shippingAddress = orderFieldText(raw, "shipping_address");
  d.shippingPhone = orderFieldText(raw, "shipping_phone");
  d.notes = orderFieldText(raw, "notes");
  d.deliveryFee = orderFieldText(raw, "delivery_fee_amount");
  // These ids are text, beside the integer ids in `order`.
  d.buyerId = orderFieldText(raw, "buyer_id");
  d.sellerId = orderFieldText(raw, "seller_id");
  return d;
}

// Scores stay text; no range is checked here.
OrderRating OrderRating::fromJson(const json& rating) {
  return {.quality = marketplace::memberAsSent(rating, "quality_score"),
          .delivery = marketplace::memberAsSent(rating, "delivery_score"),
          .communication = marketplace::memberAsSent(rating, "communication_score")};
}

OrderContext OrderContext::fromJson(const json& context) {
  OrderContext c;
  // Any entry in the list counts, whatever its type; the entries themselves are not looked at.
  c.reorderable = !platform::arrayAt(platform::objectAt(context, "reorder"), "items").empty();
  // A set value means that a prompt exists: one without a buyer's name still gives "buyer", while
  // an absent or null prompt leaves the field empty.
  if (const json* prompt = platform::member(context, "crm_prompt"); prompt && !prompt->is_null())
    c.crmPromptFor = orderFieldText(*prompt, "buyer_name").value_or("buyer");
  if (const json* room = platform::member(context, "chat_room_id"); room && !room->is_null())
    c.chatRoomId = platform::asInt(*room);
  return c;
}

engine::Task<std::string> createInvoiceFromOrder(std::shared_ptr<accounting::AccountingService> accounts,
                                                 std::int64_t orderId) {
  // The `accounts` parameter lives in the coroutine's frame and so keeps the service alive until
  // the answer is in.
  auto creating = accounts->createInvoiceFromOrder(orderId);
  const json invoice = co_await creating;
  co_return marketplace::memberAsSent(invoice, "invoice_number");
}

engine::Task<std::optional<std::int64_t>> createLeadFromOrder(std::shared_ptr<crm::CrmService> crm,
                                                              std::int64_t orderId) {
  auto creating = crm->createLeadFromOrder(orderId);
  const json lead = co_await creating;
  // An empty result tells that the answer carried no integer id, so the caller has to handle a
  // lead it cannot link to.
  co_return platform::intAt(lead, "id");
}

}  // namespace hub::marketplace_orders
