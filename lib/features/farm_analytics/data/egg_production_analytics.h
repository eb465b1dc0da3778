#pragma once
// What the egg production analytics page shows, computed on the device from
// every daily log of the window: farm totals per calendar day (all groups of
// a date summed), the split-half trend and the checks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/farm_analytics/data/daily_records_insights.h"

namespace hub::farm_analytics {

struct DayCount {
  platform::DateTime day;  // local midnight
  std::int64_t eggs = 0;
};

struct EggProductionAnalytics {
  std::int64_t totalEggs = 0, eggsSold = 0, eggsStored = 0, eggsBroken = 0;
  std::vector<DayCount> daily;  // oldest first, one per day of the window
  int days = 0;
  int logDates = 0, producingDays = 0, logRows = 0;
  std::optional<double> trendPct;

  double averagePerCalendarDay() const;
  double averagePerProducingDay() const;
  double breakagePercentage() const;
  // The largest day × 1.15, 5 when that is below 1.
  double chartMaxY() const;
};

// The window's day one after the other on the calendar; `rows` in the order
// received. Counts are read leniently; a "log_date" that is no date throws
// std::invalid_argument, a missing one counts as 1 January 1970.
EggProductionAnalytics computeEggProductionAnalytics(const DayWindow& window, const std::vector<nlohmann::json>& rows);

// The producing days split in two when there are at least 6 of them, else
// every day when there are at least 8; none when the first half has no eggs.
std::optional<double> splitHalfTrend(const std::vector<DayCount>& daily);

enum class TrendTone { flat, rising, falling };
TrendTone trendTone(double pct);
// "+0.0%", "-12.3%".
std::string trendPillText(double pct);

struct EggCheck {
  std::string icon;
  std::optional<std::uint32_t> argb;  // none: the theme's primary colour
  std::string text;
};
std::vector<EggCheck> eggChecks(const EggProductionAnalytics& model);
// "3 log rows · 1 distinct dates with data".
std::string eggChecksFooter(const EggProductionAnalytics& model);

}  // namespace hub::farm_analytics
