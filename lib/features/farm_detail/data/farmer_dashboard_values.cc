#include "features/farm_detail/data/farmer_dashboard_values.h"

#include <cmath>

#include "core/utils/format_utils.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"

namespace hub::farm_detail {

engine::Color dashboardHealthColor(double score) {
  if (score >= 75) return kDashboardGreen;
  if (score >= 50) return kDashboardAmber;
  return kDashboardRed;
}

std::optional<double> dashboardNumber(const nlohmann::json& answer, std::initializer_list<std::string_view> path) {
  const nlohmann::json* v = platform::memberAt(answer, path);
  return v ? platform::asDouble(*v) : std::nullopt;
}

std::string dashboardCount(const nlohmann::json& answer, std::initializer_list<std::string_view> path) {
  const nlohmann::json* v = platform::memberAt(answer, path);
  return v && !v->is_null() ? platform::textAsReceived(*v) : "0";
}

std::string dashboardPercent(std::optional<double> value) { return platform::formatFixed(value.value_or(0), 0) + "%"; }

FeedEfficiencyRows feedEfficiencyRows(const nlohmann::json& feed) {
  FeedEfficiencyRows rows;
  rows.feedUsed = platform::formatFixed(dashboardNumber(feed, {"total_feed_used"}).value_or(0), 0) + " kg";
  const auto cost = dashboardNumber(feed, {"total_feed_cost"});
  const bool costKnown = cost && *cost > 0;
  if (costKnown) rows.feedCost = formatMwkAmount(*cost, 2);
  if (auto ratio = dashboardNumber(feed, {"feed_to_egg_ratio"})) {
    rows.ratio = platform::formatFixed(*ratio, 2);
    rows.costPerEgg = formatMwkAmount(dashboardNumber(feed, {"feed_cost_per_egg"}), 3);
    rows.costHint = !costKnown;
  }
  return rows;
}

std::optional<std::string> rollingAverageLine(const nlohmann::json& eggs) {
  const nlohmann::json* v = platform::member(eggs, "rolling_7_days");
  if (!v || v->is_null()) return std::nullopt;
  return "7-Day Avg: " + platform::formatFixed(platform::asDouble(*v).value_or(0), 1) + " eggs / day";
}

}  // namespace hub::farm_detail
