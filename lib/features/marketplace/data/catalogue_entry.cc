#include "features/marketplace/data/catalogue_entry.h"

#include "core/offline/sync_status.h"
#include "features/marketplace/data/local_product.h"
#include "features/marketplace/data/product_record.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {

using nlohmann::json;

namespace {

// A text member as the tile shows it: strings as they are, numbers and
// booleans as sent; none when missing or null.
std::optional<std::string> shownText(const json& record, std::string_view key) {
  const json* value = platform::member(record, key);
  if (!value || value->is_null()) return std::nullopt;
  return value->is_string() ? value->get<std::string>() : platform::textAsReceived(*value);
}

bool isTrue(const json& record, std::string_view key) { return platform::boolAt(record, key).value_or(false); }

}  // namespace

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
  if (const json* id = platform::member(item, "id"); id && !id->is_null()) e.id = platform::requiredInt(item, "id");
  e.localId = shownText(item, "local_id");
  e.syncStatus = platform::stringAt(item, "sync_status");
  e.name = shownText(item, "name");
  e.description = shownText(item, "description").value_or("");
  if (const json* price = platform::member(item, "price_per_unit"); price && price->is_number())
    e.pricePerUnit = DecimalAmount::fromJson(*price).value_or(DecimalAmount());
  e.unit = shownText(item, "unit").value_or("");
  e.quantityAvailable = platform::doubleAt(item, "quantity_available").value_or(0);
  e.quantityText = shownText(item, "quantity_available").value_or("");
  e.status = Product::statusOf(item);
  e.categoryId = platform::intAt(item, "category_id");
  e.organicCertified = isTrue(item, "organic_certified");
  e.isFeatured = isTrue(item, "is_featured");
  e.createdAt = shownText(item, "created_at").value_or("");
  e.ratingCount = std::int64_t(platform::doubleAt(item, "rating_count").value_or(0));
  e.averageQuality = platform::doubleAt(item, "avg_quality");
  const json& farmer = platform::objectAt(item, "farmer");
  e.sellerName = platform::stringAt(farmer, "full_name").value_or(platform::stringAt(farmer, "name").value_or(""));
  e.sellerVerified = isTrue(farmer, "is_verified");
  e.sellerHighlighted = isTrue(farmer, "has_profile_highlight");
  if (const json* credit = platform::member(item, "farmer_credit"); credit && credit->is_object())
    e.sellerCredit = credit_score::CreditSummary::fromJson(*credit);
  e.imageUrl = listingImageUrl(item);
  return e;
}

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
  e.status = p.status.empty() ? std::string(product_status::draft) : p.status;
  return e;
}

bool CatalogueEntry::available() const { return status == product_status::active && quantityAvailable > 0; }

}  // namespace hub::marketplace
