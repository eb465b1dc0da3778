/*
 * Reads a group buy, derives its progress for display, and builds the body that starts a new one.
 * The fraction feeds the percentage, which cardLine joins to the quantities. Quantities stay
 * doubles throughout and become text only through quantityText.
 */
#include "features/engagement/data/group_buy.h"

#include <algorithm>
#include <cmath>

#include "features/engagement/data/strict_fields.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {
GroupBuy GroupBuy::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "group buy");
  return GroupBuy{.id = recordId(json),
                  .title = platform::optionalText(json, "title").value_or("Group buy"),
                  .currentQuantity = jsonNumber(json, "current_quantity").value_or(0),
                  .targetQuantity = jsonNumber(json, "target_quantity").value_or(1),
                  .unit = platform::optionalAsReceived(json, "unit").value_or(""),
                  .status = platform::optionalText(json, "status"),
                  .farmerName = platform::optionalText(json, "farmer_name"),
                  .closesAt = platform::optionalAsReceived(json, "closes_at")};
}

double GroupBuy::fillFraction() const {
  // Guards the division; the negated form also sends a NaN target here, which "<= 0" would let
  // through.
  if (!(targetQuantity > 0)) return 0;
  // An overfilled buy stays at full: 12 of 8 is 1.5, held to 1.
  return std::clamp(currentQuantity / targetQuantity, 0.0, 1.0);
}

// Rounding can show 100 before the target is met: 249 of 250 is 99.6, so 100.
long GroupBuy::fillPercent() const { return std::lround(fillFraction() * 100); }

std::string GroupBuy::progressText() const {
  return quantityText(currentQuantity) + " / " + quantityText(targetQuantity) + " " + unit;
}

std::string GroupBuy::cardLine() const { return progressText() + " · " + std::to_string(fillPercent()) + "% filled"; }

std::string quantityText(double quantity) {
  // A JSON real prints shortest round-trip and keeps ".0" on whole values.
  return nlohmann::json(quantity).dump();
}

nlohmann::ordered_json NewGroupBuy::toJson() const {
  nlohmann::ordered_json body;
  body["farmer_id"] = farmerId;
  body["title"] = title;
  // Both branches are wrapped because the conditional needs one common type.
  body["product_id"] = productId ? nlohmann::ordered_json(*productId) : nlohmann::ordered_json(nullptr);
  body["target_quantity"] = targetQuantity;
  body["unit"] = unit;
  body["hours_valid"] = 72;
  return body;
}

}  // namespace hub::engagement
