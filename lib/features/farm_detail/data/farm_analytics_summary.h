#pragma once
// The summary lines of a farm's analytics tab, from the farm dashboard
// answer (the back end's 90-day figures).

#include <string>

#include "features/farm_detail/data/farm_dashboard.h"

namespace hub::farm_detail {

// "1200 collected (90d) · 7d avg: 41.3" ("0" for an average that is no number).
std::string eggSummaryLine(const DashboardEggProduction& eggs);
// "350 kg (90d) · MWK 0.085/egg", or "… · cost/egg — (set purchase cost on
// feed lot)" when no cost per egg is known.
std::string feedSummaryLine(const DashboardFeedEfficiency& feed);

}  // namespace hub::farm_detail
