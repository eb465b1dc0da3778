#pragma once
// The figures of the farmer dashboard, read from the answer of
// GET "/farmers/farms/<id>/dashboard" with the defaults of missing keys, and
// the texts and colours the dashboard's cards show. The back end computes
// every figure; these only read and format them.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/color.h"

namespace hub::farm_detail {

inline constexpr engine::Color kDashboardGreen{0xFF43A047};
inline constexpr engine::Color kDashboardAmber{0xFFF9A825};
inline constexpr engine::Color kDashboardRed{0xFFC62828};
inline constexpr engine::Color kDashboardStone{0xFF78716C};

// Green from 75, amber from 50, red below, judged on the score as received
// (49.6 is red although it reads 50%).
engine::Color dashboardHealthColor(double score);

// The number at `path` (nested keys), or none when missing or not a number.
std::optional<double> dashboardNumber(const nlohmann::json& answer, std::initializer_list<std::string_view> path);
// The value at `path` as received ("0" when missing): the counters.
std::string dashboardCount(const nlohmann::json& answer, std::initializer_list<std::string_view> path);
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
FeedEfficiencyRows feedEfficiencyRows(const nlohmann::json& feedEfficiency);

// "7-Day Avg: 41.3 eggs / day"; none when "rolling_7_days" is missing.
std::optional<std::string> rollingAverageLine(const nlohmann::json& eggProduction);

}  // namespace hub::farm_detail
