/*
 * Joins dashboard figures into two display lines, with fallback text for an absent average or cost
 * per egg.
 */
#include "features/farm_detail/data/farm_analytics_summary.h"

#include "core/utils/format_utils.h"
#include "platform/intl/number_format.h"

namespace hub::farm_detail {

std::string eggSummaryLine(const DashboardEggProduction& eggs) {
  // The total is already text and goes in unformatted; only the average is rounded.
  return eggs.totalCollected + " collected (90d) \u00B7 7d avg: " +
         (eggs.rollingSevenDays ? platform::formatFixed(*eggs.rollingSevenDays, 1) : "0");
}

std::string feedSummaryLine(const DashboardFeedEfficiency& feed) {
  // A missing total reads the same as a real 0.
  std::string line = platform::formatFixed(feed.totalFeedUsed.value_or(0), 0) + " kg (90d) \u00B7 ";
  if (feed.feedCostPerEgg) return line + formatMwkAmount(*feed.feedCostPerEgg, 3) + "/egg";
  return line + "cost/egg \u2014 (set purchase cost on feed lot)";
}

}  // namespace hub::farm_detail
