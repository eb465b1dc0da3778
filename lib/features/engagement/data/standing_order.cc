/*
 * Reads a standing order for display, lists the frequencies on offer, and builds the body that
 * creates an order. A received quantity stays text, while a new one is sent as a number.
 */
#include "features/engagement/data/standing_order.h"

#include "features/engagement/data/strict_fields.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {

StandingOrder StandingOrder::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "standing order");
  // Missing fields become empty text, so amountLine needs no checks. An empty status means the
  // order cannot be paused but can be cancelled.
  const auto text = [&](const char* key) { return platform::optionalAsReceived(json, key).value_or(""); };
  return StandingOrder{.id = recordId(json),
                       .productName = platform::optionalText(json, "product_name"),
                       .quantity = text("quantity"),
                       .unit = text("unit"),
                       .frequency = text("frequency"),
                       .nextDeliveryDate = text("next_delivery_date"),
                       .farmerName = platform::optionalText(json, "farmer_name"),
                       .status = text("status"),
                       .notes = platform::optionalText(json, "notes")};
}

// Shows the stored frequency, not its label: "biweekly" rather than "Every 2 weeks".
std::string StandingOrder::amountLine() const { return quantity + " " + unit + " · " + frequency; }

// The value is what gets stored; "weekly" must stay listed while NewStandingOrder starts with it.
const std::vector<Frequency>& standingOrderFrequencies() {
  static const std::vector<Frequency> frequencies = {
      {"daily", "Daily"}, {"weekly", "Weekly"}, {"biweekly", "Every 2 weeks"}, {"monthly", "Monthly"}};
  return frequencies;
}

nlohmann::ordered_json NewStandingOrder::toJson() const {
  nlohmann::ordered_json body;
  body["farmer_id"] = farmerId;
  body["product_name"] = productName;
  body["quantity"] = quantity;
  body["unit"] = unit;
  body["frequency"] = frequency;
  body["next_delivery_date"] = nextDeliveryDate;
  // Notes that are given but empty are still sent, as "".
  if (notes) body["notes"] = *notes;
  return body;
}

}  // namespace hub::engagement
