#pragma once
// The texts and chart series of the advanced analytics and forecasting pages,
// read from the back end's answers. Figures the back end sends are written
// as received; money through formatAnalyticsMwk.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_analytics {

struct FigureCard {
  std::string label, value;
  std::optional<std::string> caption;
};

// One dated line series as the chart draws it.
struct DatedSeries {
  std::vector<platform::DateTime> dates;
  std::vector<std::vector<double>> lines;  // each as long as `dates`
  double maxY = 1;
};

// The advanced analytics answer of a period ("30", "90", "180").
struct AdvancedAnalytics {
  nlohmann::json raw;
  // The last 30 days of "daily_series": eggs, then feed kg; the y top is
  // 1.12 × the largest value (at least 1).
  DatedSeries trend;

  // A "date" that is no date throws std::invalid_argument.
  static AdvancedAnalytics fromJson(nlohmann::json answer);

  std::string farmName() const;
  std::vector<std::string> summaryLines(const std::string& period) const;
  std::vector<FigureCard> cards() const;
  struct Prompt {
    std::string type, title, message;
  };
  std::vector<Prompt> prompts() const;
  // Title and text of each recording group's card.
  std::vector<std::pair<std::string, std::string>> groups() const;
  std::vector<std::pair<std::string, int>> recordCounts() const;
};

inline constexpr int kAdvancedTrendPoints = 30;

// The forecast answer of a horizon ("7", "14", "30").
struct Forecast {
  nlohmann::json raw;
  // Eggs, feed, revenue; lines pessimistic, optimistic, expected. The y top
  // is 1.12 × the largest optimistic value (at least 1).
  DatedSeries eggs, feed, revenue;

  static Forecast fromJson(nlohmann::json answer);

  std::string farmName() const;
  std::vector<std::string> summaryLines() const;
  std::vector<FigureCard> cards() const;
  std::string modelInputs() const;
  // None unless "market_context.available" is true.
  std::optional<std::string> marketContext() const;
};

}  // namespace hub::farm_analytics
