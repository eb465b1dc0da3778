/*
 * Converts price offers between the back end's JSON and the app's types, in both directions.
 * Reading keeps the sent text of some members beside the parsed value, so that a value which
 * cannot be parsed can still be shown. Writing uses an explicit null for a value that is absent,
 * except where a new offer leaves its message out altogether.
 */
#include "features/marketplace/data/price_offer.h"

#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

using nlohmann::json;

PriceOffer PriceOffer::fromJson(const json& offer) {
  platform::requireObject(offer, "offer");
  PriceOffer o;
  o.id = platform::intAt(offer, "id");
  o.status = platform::optionalAsReceived(offer, "status").value_or("");
  o.productId = platform::intAt(offer, "product_id");
  o.productIdText = platform::optionalAsReceived(offer, "product_id").value_or("");
  o.productName = platform::stringAt(offer, "product_name");
  o.quantityText = platform::optionalAsReceived(offer, "quantity");
  if (const json* price = platform::member(offer, "offered_price_per_unit"))
    o.offeredPrice = DecimalAmount::fromJson(*price);
  o.offeredPriceText = platform::optionalAsReceived(offer, "offered_price_per_unit");
  if (const json* counter = platform::member(offer, "counter_price_per_unit"); counter && !counter->is_null()) {
    // Set before the price is parsed, so a counter of "abc" still counts as sent while
    // `counterPrice` stays empty.
    o.counterSent = true;
    o.counterPrice = DecimalAmount::fromJson(*counter);
  }
  o.message = platform::stringAt(offer, "message");
  o.sellerName = platform::stringAt(offer, "seller_name");
  o.buyerName = platform::stringAt(offer, "buyer_name");
  o.orderId = platform::intAt(offer, "order_id");
  return o;
}

std::string offerPriceText(const std::optional<DecimalAmount>& price) {
  if (!price) return "?";
  std::string text = price->grouped(2);
  // "#,##0.##": the cents only when there are any.
  if (const auto dot = text.find('.'); dot != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

json OfferDraft::toJson() const {
  // A default-built json is null. Both branches are json because the conditional needs one common
  // type.
  json body = {{"product_id", productId ? json(*productId) : json()},
               {"offered_price_per_unit", pricePerUnit ? pricePerUnit->toJson() : json()},
               {"quantity", quantity}};
  if (message) body["message"] = *message;
  return body;
}

json OfferChanges::toJson() const {
  return {{"offered_price_per_unit", pricePerUnit.toJson()},
          {"quantity", quantity},
          {"message", message.empty() ? json() : json(message)}};
}

}  // namespace hub::marketplace
