#pragma once
// FarmerReputation: the farmer's reputation as a seller, one answer of GET
// "/farmers/reputation". Every member is lenient: a missing or unreadable
// score or count reads 0 (as does every member of an answer that is not an
// object).

#include <cstdint>

#include <nlohmann/json.hpp>

namespace hub::farms {

struct FarmerReputation {
  double overallScore = 0, reliabilityScore = 0, qualityScore = 0, deliveryScore = 0;
  std::int64_t totalOrders = 0, completedOrders = 0, cancelledOrders = 0, positiveReviews = 0;

  static FarmerReputation fromJson(const nlohmann::json& answer);
  nlohmann::json toJson() const;
  bool operator==(const FarmerReputation&) const = default;
};

}  // namespace hub::farms
