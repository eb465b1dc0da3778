/*
 * Reads one saved favourite and decides how it is shown: as farmer or product, under which title,
 * and where a tap leads. Whether "product_id" is present is kept apart from its parsed value, so a
 * product with an unusable id is not mistaken for a farmer.
 */
#include "features/engagement/data/favorite.h"

#include "features/engagement/data/strict_fields.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {

Favorite Favorite::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "favorite");
  // A null counts as no key, so such a record with a farmer name still reads as a farmer
  // favourite.
  const auto* product = platform::member(json, "product_id");
  return Favorite{.id = recordId(json),
                  .farmerId = recordId(json, "farmer_id"),
                  .farmerName = platform::optionalText(json, "farmer_name"),
                  .productId = recordId(json, "product_id"),
                  .productName = platform::optionalText(json, "product_name"),
                  .hasProductKey = product && !product->is_null()};
}

bool Favorite::isFarmer() const { return farmerName && !hasProductKey; }

std::string Favorite::title() const {
  if (productName) return *productName;
  if (farmerName) return *farmerName;
  return "Favorite";
}

std::optional<std::string> Favorite::destination() const {
  // The product wins even when the record also carries a farmer id.
  if (productId) return marketplace::paths::productRoute(*productId);
  // A product favourite whose id is no integer opens nothing, not its farmer.
  if (!hasProductKey && farmerId) return marketplace::paths::storefrontRoute(*farmerId);
  return std::nullopt;
}

}  // namespace hub::engagement
