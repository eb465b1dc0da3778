#pragma once
// What the feed efficiency analytics page shows. With feed lots (a lot kg and
// a lot count above 0 in the back end's aggregate for the window) each lot's
// full batch counts against the eggs; otherwise the feed usage records and
// the daily logs' feed quantities are summed. Eggs always come from every
// daily log row of the window.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "features/farm_analytics/data/daily_records_insights.h"

namespace hub::farm_analytics {

// The keys of "/feed-lots/aggregate" the page reads; an answer that is not an
// object reads as all zeros.
struct FeedLotAggregate {
  double totalLotKg = 0;
  std::int64_t lotCount = 0;
  std::map<std::string, double> dailyKgByDate;  // "yyyy-MM-dd"
  DecimalAmount totalPurchaseCost;
  std::optional<std::int64_t> eggsCumulativeForLotRatio;

  static FeedLotAggregate fromJson(const nlohmann::json& body);
  bool usesFeedLots() const { return totalLotKg > 0 && lotCount > 0; }
};

struct DayKg {
  platform::DateTime day;  // local midnight
  double kg = 0;
};

struct FeedEfficiencyAnalytics {
  double totalKg = 0;
  DecimalAmount totalCost;
  std::int64_t totalEggs = 0;
  int days = 0, feedDays = 0;
  double avgKgPerDay = 0, avgKgPerFeedDay = 0;
  // Ratios of the totals to the eggs, compared with thresholds and shown
  // rounded; the exact total cost is their source.
  std::optional<double> kgPerEgg, costPerEgg;
  std::vector<DayKg> daily;  // oldest first, one per day of the window
  int sourceCount = 0, logRows = 0;
  bool usesFeedLots = false;
  std::int64_t ratioEggs = 0;

  // The largest day × 1.15, 2 when that is below 0.5.
  double chartMaxY() const;
};

// `records` are the feed usage records (read in records mode only). A date
// text that is no date throws std::invalid_argument; a missing one counts as
// 1 January 1970 (in the totals, not on the chart).
FeedEfficiencyAnalytics computeFeedEfficiency(const DayWindow& window, const FeedLotAggregate& aggregate,
                                              const std::vector<nlohmann::json>& logs,
                                              const std::vector<nlohmann::json>& records);

struct FeedCheck {
  std::string icon;
  std::uint32_t argb = 0;
  std::string text;
};
// The threshold rows; empty when no eggs were collected (the page says so).
std::vector<FeedCheck> feedChecks(const FeedEfficiencyAnalytics& model);
std::string feedChecksFooter(const FeedEfficiencyAnalytics& model);

}  // namespace hub::farm_analytics
