/*
 * Converts between the listing form's texts and the JSON the server exchanges. listingTextOf and
 * pickupLocationIdsOf fill a form from a record and put defaults in place of odd values, while
 * listingNumbers and listingForm go the other way and throw std::invalid_argument, whose message
 * is meant for the user. listingForm relies on listingNumbers for its checks, so no form comes out
 * with a number of 0 or below.
 */
#include "features/marketplace/data/product_listing.h"

#include <stdexcept>

#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::marketplace {
namespace {

using nlohmann::json;

double number(const std::string& text, const char* field) {
  auto value = platform::parseNumber(text);
  if (!value) throw std::invalid_argument(std::string(field) + " is not a number: \"" + text + "\"");
  return *value;
}

// The range is tested before parsing, so an oversized amount is reported as too large and not as
// no number.
DecimalAmount price(const std::string& text, const char* field) {
  if (DecimalAmount::tooLarge(text)) throw std::invalid_argument(kAmountTooLargeMessage);
  auto value = DecimalAmount::parse(text);
  if (!value) throw std::invalid_argument(std::string(field) + " is not a number: \"" + text + "\"");
  return *value;
}

// A value asString can't turn into text gets `missing` as well. find on a record that is no object
// gives end(), so that also yields the defaults.
std::string fieldText(const json& product, const char* key, const char* missing) {
  auto it = product.find(key);
  if (it == product.end() || it->is_null()) return missing;
  if (auto text = platform::asString(*it)) return *text;
  return missing;
}

}  // namespace

ListingNumbers listingNumbers(const ListingText& text) {
  // Braced members are evaluated in order, so the first unreadable field is the one named. The
  // sign checks wait until all three are read: price "0" with quantity "abc" complains about the
  // quantity.
  ListingNumbers n{.price = price(text.price, "Price per Unit"),
                   .quantity = number(text.quantity, "Quantity Available"),
                   .minOrder = number(text.minOrder, "Min Order Qty")};
  if (n.price.sign() <= 0) throw std::invalid_argument(kPriceNotAboveZero);
  if (n.quantity <= 0) throw std::invalid_argument(kQuantityNotAboveZero);
  if (n.minOrder <= 0) throw std::invalid_argument(kMinOrderNotAboveZero);
  return n;
}

ListingForm listingForm(const ListingText& text, std::optional<std::int64_t> farmId,
                        std::vector<std::int64_t> pickupLocationIds) {
  const auto n = listingNumbers(text);
  return {.name = text.name,
          .description = text.description,
          .pricePerUnit = n.price,
          .quantityAvailable = n.quantity,
          .unit = text.unit,
          .minOrderQuantity = n.minOrder,
          .farmId = farmId,
          .pickupLocationIds = std::move(pickupLocationIds)};
}

json imageAttachBody(std::int64_t productId, const std::string& url, bool primary, int displayOrder) {
  return {{"product_id", productId},
          {"image_url", url},
          {"image_type", primary ? "primary" : "secondary"},
          {"display_order", displayOrder}};
}

ListingText listingTextOf(const json& product) {
  return {.name = fieldText(product, "name", ""),
          .description = fieldText(product, "description", ""),
          .price = fieldText(product, "price_per_unit", "0"),
          .quantity = fieldText(product, "quantity_available", "0"),
          .unit = fieldText(product, "unit", ""),
          .minOrder = fieldText(product, "min_order_quantity", "1.0")};
}

std::vector<std::int64_t> pickupLocationIdsOf(const json& product) {
  std::vector<std::int64_t> ids;
  auto it = product.find("pickup_locations");
  if (it == product.end() || !it->is_array()) return ids;
  // The contains test must precede location["id"], since reading an absent key of a const object
  // is undefined in nlohmann::json. Entries without a usable id are skipped.
  for (const auto& location : *it)
    if (location.is_object() && location.contains("id"))
      if (auto id = platform::asInt(location["id"])) ids.push_back(*id);
  return ids;
}

}  // namespace hub::marketplace
