#pragma once
// ForecastEngine: a 14-day projection of eggs, feed and egg revenue from a
// farm's cached daily logs: a straight-line trend of the last three weeks,
// centred on the mean of the last two with a band of one standard deviation.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/offline/local_daily_farm_log.h"
#include "platform/intl/date_time.h"

namespace hub::ai {

struct ForecastPoint {
  // Local midnight of the projected day.
  platform::DateTime date;
  double expected = 0;
  double optimistic = 0;
  double pessimistic = 0;

  // "date" as "yyyy-MM-dd", then "expected", "optimistic", "pessimistic".
  nlohmann::json toJson() const;
};

struct OfflineForecastResult {
  std::vector<ForecastPoint> eggForecast;      // 1 decimal
  std::vector<ForecastPoint> feedForecast;     // kg, 2 decimals
  std::vector<ForecastPoint> revenueForecast;  // MWK, 2 decimals
  std::string confidence;                      // "low", "medium" or "high"
  // Days of the 61-day history with eggs.
  int dataPoints = 0;
  double avgEggPriceMwk = 0;
  std::string priceSource;  // "cached_logs" or "none"

  nlohmann::json toJson() const;
};

class ForecastEngine {
 public:
  static constexpr int kHistoryDays = 60;  // before today; today makes 61
  static constexpr int kHorizonDays = 14;

  // Rows of one farm in any order and of any age; always 14 points a list.
  OfflineForecastResult forecast(const std::vector<offline::LocalDailyFarmLog>& logs) const;
};

}  // namespace hub::ai
