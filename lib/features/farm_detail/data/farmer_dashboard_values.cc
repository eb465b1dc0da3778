/*
 * Turns dashboard figures into card texts and colours, with fallbacks for figures that are absent.
 * The functions keep no state and work on the values passed in.
 */
#include "features/farm_detail/data/farmer_dashboard_values.h"

#include <cmath>

#include "core/utils/format_utils.h"
#include "platform/intl/number_format.h"

namespace hub::farm_detail {

// Tested from the highest band down, so one lower bound per line is enough: 74.9 fails the first
// test and is amber.
engine::Color dashboardHealthColor(double score) {
  if (score >= 75) return kDashboardGreen;
  if (score >= 50) return kDashboardAmber;
  return kDashboardRed;
}

std::string dashboardPercent(std::optional<double> value) { return platform::formatFixed(value.value_or(0), 0) + "%"; }

FeedEfficiencyRows feedEfficiencyRows(const DashboardFeedEfficiency& feed) {
  FeedEfficiencyRows rows;
  rows.feedUsed = platform::formatFixed(feed.totalFeedUsed.value_or(0), 0) + " kg";
  // A cost of 0 counts as unknown: with a ratio of 2.5 the rows then hold "2.50", no feed cost,
  // and the hint set.
  const bool costKnown = feed.totalFeedCost && feed.totalFeedCost->sign() > 0;
  if (costKnown) rows.feedCost = formatMwkAmount(*feed.totalFeedCost, 2);
  if (feed.feedToEggRatio) {
    rows.ratio = platform::formatFixed(*feed.feedToEggRatio, 2);
    rows.costPerEgg = formatMwkAmount(feed.feedCostPerEgg, 3);
    rows.costHint = !costKnown;
  }
  return rows;
}

std::optional<std::string> rollingAverageLine(const DashboardEggProduction& eggs) {
  if (!eggs.hasRollingSevenDays) return std::nullopt;
  return "7-Day Avg: " + platform::formatFixed(eggs.rollingSevenDays.value_or(0), 1) + " eggs / day";
}

}  // namespace hub::farm_detail
