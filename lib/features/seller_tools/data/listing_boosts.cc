/*
 * Turns the boost overview and the product records into the values the priority listings page
 * shows, with stand-by words for missing fields. ListingBoosts::fromJson runs the two record
 * readers and keeps the order of both lists. End times stay as sent until subtitle() formats them
 * for display.
 */
#include "features/seller_tools/data/listing_boosts.h"

#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"

namespace hub::seller_tools {

using nlohmann::json;

// Without a name, a product_id of 12 reads "Product #12".
ActiveBoost ActiveBoost::fromJson(const json& boost) {
  return {.productName = platform::stringAt(boost, "product_name")
                             .value_or("Product #" + platform::stringAt(boost, "product_id").value_or("")),
          .source = platform::stringAt(boost, "source"),
          .featuredUntil = platform::stringAt(boost, "featured_until")};
}

std::string ActiveBoost::subtitle() const {
  // A missing source and an unknown one both read "Your boost".
  const std::string label = source == std::optional<std::string>("daily_spin") ? "Daily spin reward"
                            : source == std::optional<std::string>("admin")    ? "Admin grant"
                                                                               : "Your boost";
  std::string until;
  if (featuredUntil) {
    // An end that cannot be parsed is shown as sent rather than dropped.
    if (const auto end = platform::DateTime::parseIso(*featuredUntil)) {
      const auto local = end->toLocal();
      until = platform::formatDate(local, "yMMMd") + " " + platform::formatDate(local, "jm");
    } else {
      until = *featuredUntil;
    }
  }
  return label + " · until " + until;
}

BoostableProduct BoostableProduct::fromJson(const json& product) {
  BoostableProduct p;
  p.id = platform::intAt(product, "id");
  p.name = platform::stringAt(product, "name").value_or("Product");
  // Comparing with an engaged true makes an absent flag count as not featured.
  p.featured = platform::boolAt(product, "is_featured") == std::optional<bool>(true);
  p.featuredUntil = platform::stringAt(product, "featured_until").value_or("active");
  return p;
}

// Entries of `active_boosts` that are not objects are skipped, while every product yields a
// record, with defaults where fields are missing.
ListingBoosts ListingBoosts::fromJson(const json& overview, const std::vector<json>& products) {
  ListingBoosts b;
  for (const auto& boost : platform::arrayAt(overview, "active_boosts"))
    if (boost.is_object()) b.active.push_back(ActiveBoost::fromJson(boost));
  for (const auto& product : products) b.products.push_back(BoostableProduct::fromJson(product));
  return b;
}

}  // namespace hub::seller_tools
