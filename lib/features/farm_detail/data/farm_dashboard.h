#pragma once
// FarmDashboard: the answer of GET "/farmers/farms/<id>/dashboard" as the
// dashboard page and the analytics tab read it. The back end computes every
// figure; counters keep the text they came with ("0" when missing), scores
// and amounts read as numbers (none when missing or not a number).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::farm_detail {

struct DashboardEggProduction {
  std::string totalCollected = "0", totalSold = "0", totalStored = "0";
  std::optional<double> rollingSevenDays;
  // "rolling_7_days" is there and not null (a text that is no number too).
  bool hasRollingSevenDays = false;

  static DashboardEggProduction fromJson(const nlohmann::json& object);
  friend bool operator==(const DashboardEggProduction&, const DashboardEggProduction&) = default;
};

struct DashboardFeedEfficiency {
  std::optional<double> totalFeedUsed;
  std::optional<DecimalAmount> totalFeedCost;
  std::optional<double> feedToEggRatio;
  std::optional<DecimalAmount> feedCostPerEgg;

  static DashboardFeedEfficiency fromJson(const nlohmann::json& object);
  friend bool operator==(const DashboardFeedEfficiency&, const DashboardFeedEfficiency&) = default;
};

struct FarmDashboard {
  // "farm_health" is an object; its two scores.
  bool hasFarmHealth = false;
  std::optional<double> overallScore, loggingConsistency;
  std::optional<double> reliabilityScore, currentStreak;
  std::string activeBatches = "0", pendingTasks = "0", missedLogs = "0", currentStreakText = "0";
  // Each only when the answer holds it as an object.
  std::optional<DashboardEggProduction> eggProduction;
  std::optional<DashboardFeedEfficiency> feedEfficiency;

  // Lenient: a member that is missing or of another kind reads as its default.
  static FarmDashboard fromJson(const nlohmann::json& object);
  friend bool operator==(const FarmDashboard&, const FarmDashboard&) = default;
};

}  // namespace hub::farm_detail
