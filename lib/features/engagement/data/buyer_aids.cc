/*
 * Reads the savings and delivery records into text ready for display. Money goes through
 * ShownAmount, which keeps the parsed amount beside its text, while the other figures stay text
 * from the start.
 */
#include "features/engagement/data/buyer_aids.h"

#include "core/utils/amount_fields.h"
#include "features/engagement/data/engagement_values.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {

ShownAmount ShownAmount::read(const nlohmann::json& object, const char* key) {
  auto amount = optionalAmount(object, key);
  // The raw value is read again only when no amount came out, so the text is filled in both cases.
  return ShownAmount{.amount = amount, .text = amount ? amount->exactText() : shownAsReceived(object, key)};
}

SavingsSummary SavingsSummary::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "savings summary");
  // Only the month label gets a readable default; a missing streak or order count becomes the text
  // "null".
  return SavingsSummary{.monthLabel = platform::optionalText(json, "month_label").value_or("This month"),
                        .totalSpent = ShownAmount::read(json, "total_spent"),
                        .estimatedSavings = ShownAmount::read(json, "estimated_savings_mwk"),
                        .streakWeeks = shownAsReceived(json, "local_shop_streak_weeks"),
                        .ordersCount = shownAsReceived(json, "orders_count")};
}

DeliveryPattern DeliveryPattern::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "delivery pattern");
  return DeliveryPattern{.predictedDayName = shownAsReceived(json, "predicted_day_name"),
                         .sampleSize = shownAsReceived(json, "sample_size")};
}

std::string DeliveryPattern::sentence() const {
  return "You usually receive deliveries on " + predictedDayName + " (based on " + sampleSize + " orders).";
}

}  // namespace hub::engagement
