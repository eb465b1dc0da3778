/*
 * Turns one decoded storefront answer into a Storefront with its products and posts, and builds
 * the lines of text made from them. requireObject checks the answer itself before a member is
 * read; below that level, a list or nested object of the wrong kind is passed over. Counts are
 * kept as numbers to decide whether a line appears, and the texts as received are what the line
 * shows. fromJson leaves creditSummary unset.
 */
#include "features/engagement/data/storefront.h"

#include "features/engagement/data/engagement_values.h"
#include "features/engagement/data/strict_fields.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {
namespace {

// A list member of maps; a missing one, or one of another kind, is empty.
std::vector<nlohmann::json> mapsAt(const nlohmann::json& object, const char* key) {
  std::vector<nlohmann::json> maps;
  const auto* list = platform::member(object, key);
  // An absent key and a wrong kind end alike in an empty vector, so callers loop over the result
  // without a check.
  if (!list || !list->is_array()) return maps;
  // Items of other kinds are dropped and the rest keep their order: [{"id": 1}, 5, null] gives one
  // map.
  for (const auto& item : *list)
    if (item.is_object()) maps.push_back(item);
  return maps;
}

}  // namespace

StorefrontProduct StorefrontProduct::fromJson(const nlohmann::json& json) {
  return StorefrontProduct{.id = recordId(json),
                           .name = platform::optionalText(json, "name").value_or("Product"),
                           .pricePerUnit = ShownAmount::read(json, "price_per_unit"),
                           .unit = shownAsReceived(json, "unit"),
                           .quantityAvailable = shownAsReceived(json, "quantity_available"),
                           .ratingCount = jsonNumber(json, "rating_count").value_or(0),
                           .avgRating = shownAsReceived(json, "avg_rating")};
}

std::string StorefrontProduct::subtitle() const {
  std::string text = pricePerUnit.text + " / " + unit + " · " + quantityAvailable + " available";
  // With no ratings the average is left out: a count of 0 ends the text at "available".
  if (ratingCount > 0) text += " · ★ " + avgRating;
  return text;
}

Storefront Storefront::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "storefront");
  Storefront store{.farmerName = platform::optionalText(json, "farmer_name"),
                   .isVerified = platform::flagOr(json, "is_verified", false),
                   .bio = platform::optionalText(json, "bio")};
  // The assignment fills the outer optional even when the score is missing, so "reputation": {}
  // leaves an outer value holding an empty inner one, which reputationLine() shows as a dash.
  if (const auto* reputation = platform::member(json, "reputation"); reputation && reputation->is_object())
    store.reputation = jsonNumber(*reputation, "overall_score");
  if (const auto* ratings = platform::member(json, "rating_summary"); ratings && ratings->is_object()) {
    // A summary without a numeric count becomes 0, which ratingLine() treats like no summary at
    // all.
    store.ratingCount = jsonNumber(*ratings, "count").value_or(0);
    store.ratingCountText = shownAsReceived(*ratings, "count");
    store.avgQuality = shownAsReceived(*ratings, "avg_quality");
  }
  for (const auto& product : mapsAt(json, "products")) store.products.push_back(StorefrontProduct::fromJson(product));
  for (const auto& post : mapsAt(json, "active_posts"))
    store.activePosts.push_back(platform::optionalText(post, "message").value_or("Update"));
  return store;
}

std::optional<std::string> Storefront::reputationLine() const {
  if (!reputation) return std::nullopt;
  // The first test looked at the outer optional; this one looks at the inner score, hence the
  // double dereference.
  return "Reputation " + (*reputation ? platform::formatFixed(**reputation, 1) : std::string("—"));
}

std::optional<std::string> Storefront::ratingLine() const {
  if (!ratingCount || !(*ratingCount > 0)) return std::nullopt;
  return " " + avgQuality + " (" + ratingCountText + " reviews)";
}

}  // namespace hub::engagement
