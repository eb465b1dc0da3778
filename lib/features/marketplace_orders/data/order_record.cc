/*
 * Converts orders between the back end's JSON and typed records, and holds the money rules for
 * recording a payment. Reading is lenient for most members, which get a fallback, but strict for
 * the id. Amounts are computed as DecimalAmount, while the sent text is kept beside them for
 * display. The settlement rules share a tolerance of one cent: a typed amount is checked against
 * what is left, and the same cent then decides between partial and paid.
 */
#include "features/marketplace_orders/data/order_record.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/utils/amount_fields.h"
#include "features/marketplace/data/member_as_sent.h"
#include "platform/json/json_fields.h"

namespace hub::marketplace_orders {

namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

std::string lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values, so bytes are taken as unsigned char. The change
  // is byte by byte and keeps the length, which isProofUrl relies on.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool blank(const std::string& text) {
  // all_of is true for an empty range, so "" counts as blank too.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

std::string order_status::normalised(std::string_view status) { return lower(status); }

bool order_status::isFinal(std::string_view status) {
  // Lowering here lets callers pass the status as sent: "Delivered" is final as well.
  const std::string s = lower(status);
  return s == delivered || s == cancelled || s == refunded;
}

bool payment_method::isKnown(std::string_view method) {
  // The comparison is exact, so "Cash" is not known.
  return method == cash || method == mobileMoney || method == bankTransfer || method == other;
}

OrderItem OrderItem::fromJson(const json& item) {
  platform::requireObject(item, "order item");
  OrderItem i;
  i.productId = platform::optionalInt(item, "product_id");
  i.productName = platform::textOr(item, "product_name", "Product");
  i.quantity = platform::realOr(item, "quantity", 0);
  i.quantityText = marketplace::memberAsSent(item, "quantity");
  i.unit = platform::textOr(item, "unit", "");
  i.unitPrice = amountOr(item, "unit_price");
  i.unitPriceText = marketplace::memberAsSent(item, "unit_price");
  i.totalPrice = amountOr(item, "total_price");
  i.totalPriceText = marketplace::memberAsSent(item, "total_price");
  return i;
}

Order Order::fromJson(const json& record) {
  platform::requireObject(record, "order");
  Order o;
  o.id = platform::requiredInt(record, "id");
  // The number may arrive as text or as a JSON number, so it is taken as received instead of being
  // required to be a string.
  if (const json* number = platform::member(record, "order_number"); number && !number->is_null())
    o.orderNumber = platform::textAsReceived(*number);
  if (auto status = platform::optionalText(record, "status")) o.status = lower(*status);
  o.paymentStatus = platform::optionalText(record, "payment_status");
  o.totalAmount = amountOr(record, "total_amount");
  o.totalAmountText = marketplace::memberAsSent(record, "total_amount");
  o.currency = platform::textOr(record, "currency", "MWK");
  o.amountPaid = amountOr(record, "amount_paid");
  for (const auto& item : platform::arrayAt(record, "items"))
    if (item.is_object()) o.items.push_back(OrderItem::fromJson(item));
  o.createdAt = platform::optionalText(record, "created_at");
  o.deliveredAt = platform::optionalText(record, "delivered_at");
  o.buyerId = platform::optionalInt(record, "buyer_id");
  o.sellerId = platform::optionalInt(record, "seller_id");
  o.fulfillmentType = platform::textOr(record, "fulfillment_type", "pickup");
  o.pickupLocationLabel = platform::optionalText(record, "pickup_location_label");
  o.pickupLocationAddress = platform::optionalText(record, "pickup_location_address");
  o.shippingAddress = platform::optionalText(record, "shipping_address");
  o.shippingPhone = platform::optionalText(record, "shipping_phone");
  o.notes = platform::optionalText(record, "notes");
  o.deliveryFeeAmount = optionalAmount(record, "delivery_fee_amount");
  o.deliveryFeePending = platform::boolAt(record, "delivery_fee_pending").value_or(false);
  o.buyerName = platform::textOr(record, "buyer_name", "Buyer");
  // A full copy of the answer, which leaves members without a field of their own reachable.
  o.raw = record;
  return o;
}

// With id 12 and no order number the title is "Order #12".
std::string Order::title() const { return "Order #" + orderNumber.value_or(std::to_string(id)); }

DecimalAmount Order::balanceDue() const {
  const DecimalAmount left = totalAmount - amountPaid;
  // An overpaid order owes nothing: a total of 100 with 120 paid gives 0, not -20.
  return left.sign() > 0 ? left : DecimalAmount();
}

// A missing payment status counts as awaiting payment.
bool Order::awaitsPayment() const { return paymentStatus.value_or("") != payment_status::paid; }

// ordered_json writes the members in the order they are set here. A blank phone or note is sent as
// an explicit null; text that is not blank goes out untrimmed.
ordered OrderDraft::toJson() const {
  ordered body;
  body["seller_id"] = sellerId;
  body["shipping_address"] = shippingAddress;
  body["shipping_phone"] = blank(shippingPhone) ? ordered(nullptr) : ordered(shippingPhone);
  body["notes"] = blank(notes) ? ordered(nullptr) : ordered(notes);
  body["fulfillment_type"] = fulfillmentType;
  // For other fulfilment types the key is left out even if a location is still set in the draft.
  if (fulfillmentType == "pickup" && pickupLocationId) body["pickup_location_id"] = *pickupLocationId;
  ordered lines = ordered::array();
  for (const auto& line : items) {
    ordered l;
    l["product_id"] = line.productId;
    l["product_name"] = line.productName;
    l["quantity"] = line.quantity;
    l["unit_price"] = line.unitPrice.toJson();
    l["unit"] = line.unit;
    lines.push_back(std::move(l));
  }
  body["items"] = std::move(lines);
  return body;
}

namespace {

const DecimalAmount& oneCent() {
  // Built once, on first use. The dereference relies on the literal "0.01" parsing.
  static const DecimalAmount cent = *DecimalAmount::parse("0.01");
  return cent;
}

}  // namespace

std::string Settlement::resultingStatus() const {
  // With 100 due, paying 99.99 leaves exactly one cent and counts as paid; 99.98 leaves 0.02 and
  // is partial. An overpayment leaves a negative rest and is also paid.
  return balanceDue - amount > oneCent() ? std::string(payment_status::partial) : std::string(payment_status::paid);
}

ordered Settlement::toJson() const {
  // Both checks come before the body is built, so a refused payment yields no JSON. The caller
  // must set `balanceDue`: left at its zero default, any positive amount would be reported as
  // paid.
  if (amount.sign() <= 0) throw std::invalid_argument("A payment must be above zero");
  if (!payment_method::isKnown(paymentMethod)) throw std::invalid_argument("Unknown payment method: " + paymentMethod);
  ordered body;
  body["amount"] = amount.toJson();
  body["payment_status"] = resultingStatus();
  body["payment_method"] = paymentMethod;
  // Empty optional texts are omitted, unlike the nulls in OrderDraft::toJson. The test is for
  // empty, so a text of spaces is sent.
  if (!paymentReference.empty()) body["payment_reference"] = paymentReference;
  if (!paymentNotes.empty()) body["payment_notes"] = paymentNotes;
  if (!settlementProofUrl.empty()) body["settlement_proof_url"] = settlementProofUrl;
  return body;
}

std::string settlementAmountText(const DecimalAmount& amount) {
  // Rounding to cents comes before the whole-number test, so 599.999 becomes 600.00 and prints as
  // "600".
  const DecimalAmount cents = amount.roundedTo(2);
  return cents.fixed(cents == cents.roundedTo(0) ? 0 : 2);
}

std::optional<std::string> settlementAmountRefusal(std::string_view typed, const DecimalAmount& remaining) {
  // Tested before parsing so that an oversized amount gets its own message instead of the general
  // one.
  if (DecimalAmount::tooLarge(typed)) return std::string(kAmountTooLargeMessage);
  const auto amount = DecimalAmount::parse(typed);
  if (!amount || amount->sign() <= 0) return "Enter a valid payment amount";
  // With 100 remaining, 100.01 is accepted and 100.02 refused. An accepted extra cent makes
  // Settlement report "paid".
  if (*amount - remaining > oneCent())
    return "Amount exceeds remaining balance (" + settlementAmountText(remaining) + " MWK)";
  return std::nullopt;
}

bool isProofUrl(std::string_view text) {
  const std::string lowered = lower(text);
  std::string_view rest;
  if (lowered.starts_with("https://"))
    rest = text.substr(8);
  else if (lowered.starts_with("http://"))
    rest = text.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  // One whitespace or control character anywhere after the scheme, even at the end, refuses the
  // link, so callers should trim pasted text first.
  return std::none_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); });
}

}  // namespace hub::marketplace_orders
