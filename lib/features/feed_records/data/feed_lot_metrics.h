#pragma once
// What the feed lot detail shows of a lot and of its analytics: the texts of
// the summary and date lines and the metric tiles, in the order shown.
//
// Kilograms and ratios: at most two decimals ("50", "12.5"); money: "MWK "
// with two decimals; counts: the value as received. A key that is missing or
// null shows its fallback; a value that does not read as a number shows a
// formatted 0.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::feed_records {

struct FeedLotMetric {
  std::string label;
  std::string value;
};

// "#0.##".
std::string formatKilograms(double kg);
// "layer · Whole farm · 50 kg total · MWK 25000.00 purchase".
std::string feedLotSummaryLine(const nlohmann::json& lot);
// "Started Mar 7, 2025 · End Mar 30, 2025"; none without a readable start.
std::optional<std::string> feedLotDateLine(const nlohmann::json& lot);
// Fourteen tiles, sixteen when the analytics carry "baseline_units_sum".
std::vector<FeedLotMetric> feedLotMetrics(const nlohmann::json& analytics);

}  // namespace hub::feed_records
