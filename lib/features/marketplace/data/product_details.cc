/*
 * Turns a product answer into the values its detail page shows. ProductDetails::fromJson first
 * insists on an object, then reads each member by its own rule for missing or odd values, handing
 * the chip's price and the image list to the free functions below. Those functions take the raw
 * record, so they also work without a ProductDetails. The price, the minimum and the rating count
 * are read twice, once as text to show and once as a number to reckon with.
 */
#include "features/marketplace/data/product_details.h"

#include <algorithm>

#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/member_as_sent.h"
#include "features/marketplace/data/product_record.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

using nlohmann::json;

namespace {

// Goes through asInt, which also takes a text holding an integer, where intAt, used for the
// listing's own id, does not.
std::optional<std::int64_t> integerMember(const json& record, std::string_view key) {
  const json* value = platform::member(record, key);
  return value ? platform::asInt(*value) : std::nullopt;
}

// A date member as shown: none when missing, "" when null.
std::optional<std::string> dateMember(const json& record, std::string_view key) {
  // Presence is tested first because optionalAsReceived gives none for a missing and a null member
  // alike, and the two must stay apart here.
  if (!platform::member(record, key)) return std::nullopt;
  return platform::optionalAsReceived(record, key).value_or("");
}

}  // namespace

ProductDetails ProductDetails::fromJson(const json& p) {
  platform::requireObject(p, "product");
  ProductDetails d;
  d.id = platform::intAt(p, "id");
  d.farmerId = integerMember(p, "farmer_id");
  d.name = platform::optionalAsReceived(p, "name");
  d.description = platform::optionalAsReceived(p, "description");
  d.unit = platform::optionalAsReceived(p, "unit").value_or("");
  d.priceText = detailPriceText(p);
  d.priceAsSent = platform::optionalAsReceived(p, "price_per_unit");
  const json* price = platform::member(p, "price_per_unit");
  // A price sent as text counts as 0 here, while priceAsSent still keeps that text.
  d.pricePerUnit = price && price->is_number() ? DecimalAmount::fromJson(*price) : DecimalAmount();
  d.quantityText = memberAsSent(p, "quantity_available");
  d.available = Product::isAvailable(p);
  d.organicCertified = platform::flagOr(p, "organic_certified", false);
  d.minimumText = platform::optionalAsReceived(p, "min_order_quantity").value_or("1.0");
  d.minimumQuantity = platform::doubleAt(p, "min_order_quantity").value_or(1.0);
  d.categoryName = platform::optionalAsReceived(platform::objectAt(p, "category"), "name");
  d.harvestDate = dateMember(p, "harvest_date");
  d.expiryDate = dateMember(p, "expiry_date");
  // hasFarm and farmId are set apart: a farm_id that is no integer still marks the listing as
  // having a farm, with farmId none.
  if (const json* farm = platform::member(p, "farm_id"); farm && !farm->is_null()) {
    d.hasFarm = true;
    d.farmId = platform::asInt(*farm);
  }
  d.imageUrls = productImageUrls(p);
  const json& farmer = platform::objectAt(p, "farmer");
  d.seller.name = platform::stringAt(farmer, "name");
  d.seller.fullName = platform::stringAt(farmer, "full_name");
  d.seller.profileImageUrl = platform::stringAt(farmer, "profile_image_url");
  d.seller.email = platform::stringAt(farmer, "email");
  d.seller.verified = platform::flagOr(farmer, "is_verified", false);
  d.seller.highlighted = platform::flagOr(farmer, "has_profile_highlight", false);
  // The credit sits on the product itself, beside "farmer" and not inside it.
  if (const json* credit = platform::member(p, "farmer_credit"); credit && credit->is_object())
    d.seller.credit = credit_score::CreditSummary::fromJson(*credit);
  return d;
}

RatingsSummary RatingsSummary::fromJson(const json& summary) {
  return {.count = platform::doubleAt(summary, "rating_count").value_or(0),
          .averageText = memberAsSent(summary, "avg_quality"),
          .countText = memberAsSent(summary, "rating_count")};
}

std::vector<std::string> productImageUrls(const json& product) {
  std::vector<std::string> urls;
  if (const json* records = platform::member(product, "product_images"); records && records->is_array()) {
    // Sorts pointers into the record instead of copies, so they hold only while `product` lives. A
    // primary with display_order 2 goes before secondaries with 0 and 1, giving 2, 0, 1; the
    // stable sort keeps equal orders as sent.
    std::vector<const json*> ordered;
    for (const auto& r : *records) ordered.push_back(&r);
    std::stable_sort(ordered.begin(), ordered.end(), [](const json* a, const json* b) {
      const bool pa = platform::stringAt(*a, "image_type") == std::optional<std::string>("primary");
      const bool pb = platform::stringAt(*b, "image_type") == std::optional<std::string>("primary");
      if (pa != pb) return pa;
      return platform::intAt(*a, "display_order").value_or(0) < platform::intAt(*b, "display_order").value_or(0);
    });
    for (const json* r : ordered)
      if (auto url = platform::stringAt(*r, "image_url")) urls.push_back(*url);
  }
  // Also reached when image records exist but none has a text "image_url".
  if (urls.empty())
    if (const json* images = platform::member(product, "images"); images && images->is_array())
      for (const auto& image : *images) urls.push_back(platform::textAsReceived(image));
  return urls;
}

std::string detailPriceText(const json& product) {
  const json* price = platform::member(product, "price_per_unit");
  // Null and text prices end here as well. Further down, 12.5 becomes "12.50" and the integer 12
  // stays "12"; a real that DecimalAmount can't hold falls through to its text as received.
  if (!price || !price->is_number()) return "0.00";
  if (price->is_number_float())
    if (const auto amount = DecimalAmount::fromJson(*price)) return amount->fixed(2);
  return platform::textAsReceived(*price);
}

std::string productShareText(const json& info, std::int64_t productId) {
  // A null deep_link falls back to the route too. Title "Maize", price 12 and unit "kg" give
  // "Maize — 12 kg" above the link.
  const std::string link = platform::optionalAsReceived(info, "deep_link").value_or(paths::productRoute(productId));
  return memberAsSent(info, "title") + " — " + memberAsSent(info, "price_per_unit") + " " + memberAsSent(info, "unit") +
         "\n" + link;
}

}  // namespace hub::marketplace
