/*
 * Builds the request body, leaving out what was not typed.
 */
#include "features/marketplace/data/log_listing_draft.h"

namespace hub::marketplace {

nlohmann::ordered_json LogListingDraft::toJson() const {
  nlohmann::ordered_json body = {{"log_id", logId}};
  if (!name.empty()) body["name"] = name;
  // Tests presence, not value: a typed 0 is still sent.
  if (quantity) body["quantity"] = *quantity;
  if (pricePerUnit) body["price_per_unit"] = pricePerUnit->toJson();
  return body;
}

}  // namespace hub::marketplace
