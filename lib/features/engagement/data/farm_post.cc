/*
 * Turns one feed entry into a FarmPost with its display defaults filled in, and a NewPost into the
 * body that publishes it.
 */
#include "features/engagement/data/farm_post.h"

#include "platform/json/json_fields.h"

namespace hub::engagement {

FarmPost FarmPost::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "post");
  return FarmPost{.farmerName = platform::optionalText(json, "farmer_name").value_or("Farmer"),
                  .message = platform::optionalText(json, "message").value_or(""),
                  .quantityAvailable = platform::optionalAsReceived(json, "quantity_available")};
}

nlohmann::ordered_json NewPost::toJson() const {
  nlohmann::ordered_json body;
  body["message"] = message;
  // The test is for presence, not value: a given 0 is sent, while an absent quantity leaves the
  // key out.
  if (quantityAvailable) body["quantity_available"] = *quantityAvailable;
  body["hours_valid"] = 24;
  return body;
}

}  // namespace hub::engagement
