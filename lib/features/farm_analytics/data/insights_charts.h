#pragma once
// The chart rules of the daily records insights page: y ranges, bar widths
// and the parts of the egg-mix ring.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/farm_analytics/data/daily_records_insights.h"

namespace hub::farm_analytics {

// The highest daily count or 7-day average × 1.12; 10 when all are 0.
double eggLineMaxY(const DailyRecordsInsights& s);
// The highest daily feed × 1.15; none when no day has feed (the card says so).
std::optional<double> feedBarsMaxY(const DailyRecordsInsights& s);
// The highest daily loss × 1.2 (at least 1); none when no day has losses.
std::optional<double> mortalityBarsMaxY(const DailyRecordsInsights& s);
// The loss axis's label of a tick: the whole count, and none at a top end
// that is no whole count (3.6 would repeat the "3" below it).
std::optional<std::string> mortalityAxisLabel(double value);
// Bars are thinner past 45 days.
double dayBarWidth(size_t count);

struct EggMixPart {
  std::string label;
  double value = 0;
  std::optional<std::uint32_t> argb;  // none: the theme's primary colour
  std::string share;                  // "60%": of the parts shown
};

// Sold, stored, broken and the rest of what was collected, the empty parts
// left out; empty when nothing was collected.
std::vector<EggMixPart> eggMixParts(const DailyRecordsInsights& s);

}  // namespace hub::farm_analytics
