/*
 * Turns a server item or a row kept on the device into the one entry type the catalogue displays.
 * Server items are read leniently, with a fallback for nearly every key, whereas local rows are
 * already typed and are copied across. Either way `available` then judges the entry by its status
 * and numeric quantity.
 */
#include "features/marketplace/data/catalogue_entry.h"

#include "core/offline/sync_status.h"
#include "features/marketplace/data/local_product.h"
#include "features/marketplace/data/product_record.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

using nlohmann::json;

// The first record marked primary decides even when it has no URL: the result is then none, not
// the next record's picture. Likewise `images` is consulted only if `product_images` is missing,
// not an array or empty.
std::optional<std::string> listingImageUrl(const json& product) {
  if (const json* images = platform::member(product, "product_images");
      images && images->is_array() && !images->empty()) {
    for (const auto& image : *images)
      if (platform::stringAt(image, "image_type") == std::optional<std::string>("primary"))
        return platform::stringAt(image, "image_url");
    return platform::stringAt(images->front(), "image_url");
  }
  if (const json* images = platform::member(product, "images"); images && images->is_array() && !images->empty())
    return platform::asString(images->front());
  return std::nullopt;
}

CatalogueEntry CatalogueEntry::fromJson(const json& item) {
  platform::requireObject(item, "product");
  CatalogueEntry e;
  // The id is the strict key: null or missing means not yet synchronised, but a wrong type throws,
  // since a guessed id could point at another listing.
  if (const json* id = platform::member(item, "id"); id && !id->is_null()) e.id = platform::requiredInt(item, "id");
  e.localId = platform::optionalAsReceived(item, "local_id");
  e.syncStatus = platform::stringAt(item, "sync_status");
  e.name = platform::optionalAsReceived(item, "name");
  e.description = platform::optionalAsReceived(item, "description").value_or("");
  // A price sent as text, such as "5", is not a number and leaves the amount at 0.
  if (const json* price = platform::member(item, "price_per_unit"); price && price->is_number())
    e.pricePerUnit = DecimalAmount::fromJson(*price).value_or(DecimalAmount());
  e.unit = platform::optionalAsReceived(item, "unit").value_or("");
  // The same key is read twice, as a number for the stock test and as text for display.
  e.quantityAvailable = platform::doubleAt(item, "quantity_available").value_or(0);
  e.quantityText = platform::optionalAsReceived(item, "quantity_available").value_or("");
  e.status = Product::statusOf(item);
  e.categoryId = platform::intAt(item, "category_id");
  e.organicCertified = platform::flagOr(item, "organic_certified", false);
  e.isFeatured = platform::flagOr(item, "is_featured", false);
  e.createdAt = platform::optionalAsReceived(item, "created_at").value_or("");
  e.ratingCount = std::int64_t(platform::doubleAt(item, "rating_count").value_or(0));
  e.averageQuality = platform::doubleAt(item, "avg_quality");
  const json& farmer = platform::objectAt(item, "farmer");
  e.sellerName = platform::stringAt(farmer, "full_name").value_or(platform::stringAt(farmer, "name").value_or(""));
  e.sellerVerified = platform::flagOr(farmer, "is_verified", false);
  e.sellerHighlighted = platform::flagOr(farmer, "has_profile_highlight", false);
  if (const json* credit = platform::member(item, "farmer_credit"); credit && credit->is_object())
    e.sellerCredit = credit_score::CreditSummary::fromJson(*credit);
  e.imageUrl = listingImageUrl(item);
  return e;
}

// Category, flags, ratings, seller and picture keep their defaults, because nothing is copied to
// them from the row.
CatalogueEntry CatalogueEntry::fromLocal(const offline::LocalProduct& p) {
  CatalogueEntry e;
  e.id = p.serverId;
  e.localId = p.id;
  e.syncStatus = offline::syncStatusText(p.syncStatus);
  e.name = p.name;
  e.description = p.description.value_or("");
  e.pricePerUnit = p.pricePerUnit;
  e.unit = p.unit;
  e.quantityAvailable = p.quantityAvailable;
  e.quantityText = platform::textAsReceived(json(p.quantityAvailable));
  // An empty status must become draft here; the member's own default is "active", which would put
  // an unfinished listing on offer.
  e.status = p.status.empty() ? std::string(product_status::draft) : p.status;
  return e;
}

bool CatalogueEntry::available() const { return status == product_status::active && quantityAvailable > 0; }

}  // namespace hub::marketplace
