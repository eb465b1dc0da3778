#pragma once
// The summary lines of a farm's analytics tab, from the farm dashboard
// answer (the back end's 90-day figures).

#include <string>

#include <nlohmann/json.hpp>

namespace hub::farm_detail {

// "1200 collected (90d) · 7d avg: 41.3".
std::string eggSummaryLine(const nlohmann::json& eggProduction);
// "350 kg (90d) · MWK 0.085/egg", or "… · cost/egg — (set purchase cost on
// feed lot)" when no cost per egg is known.
std::string feedSummaryLine(const nlohmann::json& feedEfficiency);

}  // namespace hub::farm_detail
