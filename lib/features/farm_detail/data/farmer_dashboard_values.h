#pragma once
// The texts and colours the farmer dashboard's cards show for the figures
// of a FarmDashboard.

#include <optional>
#include <string>

#include "engine/ui/color.h"
#include "features/farm_detail/data/farm_dashboard.h"

namespace hub::farm_detail {

inline constexpr engine::Color kDashboardGreen{0xFF43A047};
inline constexpr engine::Color kDashboardAmber{0xFFF9A825};
inline constexpr engine::Color kDashboardRed{0xFFC62828};
inline constexpr engine::Color kDashboardStone{0xFF78716C};

// Green from 75, amber from 50, red below, judged on the score as received
// (49.6 is red although it reads 50%).
engine::Color dashboardHealthColor(double score);

// Rounded to a whole number, then "%": 82.4 → "82%"; missing → "0%".
std::string dashboardPercent(std::optional<double> value);

// The feed efficiency card's rows; each absent row is not shown.
struct FeedEfficiencyRows {
  std::string feedUsed;                   // "1234 kg"
  std::optional<std::string> feedCost;    // "MWK 15400.00", only for a cost above 0
  std::optional<std::string> ratio;       // "2.35"
  std::optional<std::string> costPerEgg;  // "MWK 0.125" or "—", only with a ratio
  bool costHint = false;                  // no cost above 0 known (with the "Cost per Egg" row)
};
FeedEfficiencyRows feedEfficiencyRows(const DashboardFeedEfficiency& feed);

// "7-Day Avg: 41.3 eggs / day" (0.0 for a text that is no number); none
// when "rolling_7_days" is missing or null.
std::optional<std::string> rollingAverageLine(const DashboardEggProduction& eggs);

}  // namespace hub::farm_detail
