/*
 * Reads a farmer's reputation figures from a JSON answer and writes them back under the same keys,
 * so a written object reads back to the same figures.
 */
#include "features/farms/data/farmer_reputation.h"

#include "platform/json/json_fields.h"

namespace hub::farms {

// A missing figure becomes 0, so afterwards a farmer without a score looks the same as one scored
// 0. Nothing is cross-checked, for example that completed and cancelled orders fit within the
// total.
FarmerReputation FarmerReputation::fromJson(const nlohmann::json& answer) {
  return {.overallScore = platform::realOr(answer, "overall_score", 0),
          .reliabilityScore = platform::realOr(answer, "reliability_score", 0),
          .qualityScore = platform::realOr(answer, "quality_score", 0),
          .deliveryScore = platform::realOr(answer, "delivery_score", 0),
          .totalOrders = platform::intOr(answer, "total_orders", 0),
          .completedOrders = platform::intOr(answer, "completed_orders", 0),
          .cancelledOrders = platform::intOr(answer, "cancelled_orders", 0),
          .positiveReviews = platform::intOr(answer, "positive_reviews", 0)};
}

nlohmann::json FarmerReputation::toJson() const {
  return {{"overall_score", overallScore},       {"reliability_score", reliabilityScore},
          {"quality_score", qualityScore},       {"delivery_score", deliveryScore},
          {"total_orders", totalOrders},         {"completed_orders", completedOrders},
          {"cancelled_orders", cancelledOrders}, {"positive_reviews", positiveReviews}};
}

}  // namespace hub::farms
