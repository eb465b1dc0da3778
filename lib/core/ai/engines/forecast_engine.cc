/*
 * Projects eggs, feed and revenue forward from the cached logs. The rows of the history window
 * become two gap-free daily series, from which come a recent mean, a spread and a slope. Each
 * future day extends the mean along the slope, with the spread as a band around it, and revenue is
 * the egg projection times one average price. The toJson methods write out the finished result.
 */
#include "core/ai/engines/forecast_engine.h"

#include <algorithm>

#include "core/ai/engines/farm_analytics_math.h"
#include "platform/intl/number_format.h"

namespace hub::ai {

using platform::DateTime;
using platform::roundHalfAwayFromZero;

namespace {

nlohmann::json pointsJson(const std::vector<ForecastPoint>& points) {
  auto out = nlohmann::json::array();
  for (const auto& p : points) out.push_back(p.toJson());
  return out;
}

// The plain mean of every size price present and above 0, each price once
// whatever the row's egg counts.
double averageEggPrice(const std::vector<offline::LocalDailyFarmLog>& rows) {
  double sum = 0;
  int count = 0;
  for (const auto& row : rows)
    for (const auto& price : {row.eggPriceSMwk, row.eggPriceMMwk, row.eggPriceLMwk, row.eggPriceXlMwk})
      if (price && *price > 0) {
        sum += *price;
        ++count;
      }
  // Prices of 200 and 300 with the other sizes absent give 250; without a usable price the result
  // is 0.
  return count == 0 ? 0 : sum / count;
}

std::vector<double> lastValues(const std::vector<double>& series, std::size_t count) {
  // For 30 values and a count of 21 the copy starts at position 9; a shorter series is copied
  // whole.
  const auto first = series.size() > count ? series.size() - count : 0;
  return {series.begin() + static_cast<std::ptrdiff_t>(first), series.end()};
}

}  // namespace

nlohmann::json ForecastPoint::toJson() const {
  const std::string iso = date.toIso8601();
  // Keeps the part before the "T", so a point carries its date without a time.
  return {{"date", iso.substr(0, iso.find('T'))},
          {"expected", expected},
          {"optimistic", optimistic},
          {"pessimistic", pessimistic}};
}

nlohmann::json OfflineForecastResult::toJson() const {
  return {{"egg_forecast", pointsJson(eggForecast)},
          {"feed_forecast", pointsJson(feedForecast)},
          {"revenue_forecast", pointsJson(revenueForecast)},
          {"confidence", confidence},
          {"data_points", dataPoints},
          {"avg_egg_price_mwk", avgEggPriceMwk},
          {"price_source", priceSource}};
}

OfflineForecastResult ForecastEngine::forecast(const std::vector<offline::LocalDailyFarmLog>& logs) const {
  const DateTime today = dateOnly(DateTime::now());
  const DateTime start = today.addDays(-kHistoryDays);
  // The same window feeds the totals and the price, so older prices do not affect revenue.
  const auto window = logsOnDays(logs, start, today);
  const auto byDay = aggregateByDay(window);

  OfflineForecastResult result;
  std::vector<double> eggs, feed;
  // Runs from `start` through today, both included, which gives kHistoryDays + 1 values. A day
  // without rows enters as 0 so that positions stay one day apart, as the slope requires; such
  // days also lower the mean.
  for (int i = 0; i <= kHistoryDays; ++i) {
    const auto* totals = byDay.find(start.addDays(i));
    eggs.push_back(totals ? static_cast<double>(totals->eggTotal) : 0);
    feed.push_back(totals ? totals->feedTotalKg : 0);
  }
  // Counts days with eggs, not rows: a day with only feed does not raise the confidence.
  result.dataPoints = static_cast<int>(std::count_if(eggs.begin(), eggs.end(), [](double v) { return v > 0; }));
  const auto [eggMean, eggSpread] = weightedRecentAverage(eggs);
  const auto [feedMean, feedSpread] = weightedRecentAverage(feed);
  // The slope looks at the last 21 days, a longer stretch than the 14 behind the mean.
  const double eggSlope = linearTrend(lastValues(eggs, 21));
  const double feedSlope = linearTrend(lastValues(feed, 21));
  const double price = averageEggPrice(window);
  result.avgEggPriceMwk = price;
  result.priceSource = price > 0 ? "cached_logs" : "none";

  auto point = [](const DateTime& day, double value, double high, double low, int decimals) {
    return ForecastPoint{day, roundHalfAwayFromZero(value, decimals), roundHalfAwayFromZero(high, decimals),
                         roundHalfAwayFromZero(low, decimals)};
  };
  for (int i = 1; i <= kHorizonDays; ++i) {
    const DateTime day = today.addDays(i);
    // With a mean of 100 and a slope of 2, day 3 expects 106. A falling trend stops at 0: a mean
    // of 50 and a slope of -10 give 0 from day 5 on.
    const double e = std::max(0.0, eggSlope * i + eggMean);
    // The spread is the same for each day ahead, so the band does not widen with distance; its
    // lower edge also stops at 0.
    const double eHigh = std::max(0.0, e + eggSpread), eLow = std::max(0.0, e - eggSpread);
    const double f = std::max(0.0, feedSlope * i + feedMean);
    const double fHigh = std::max(0.0, f + feedSpread), fLow = std::max(0.0, f - feedSpread);
    result.eggForecast.push_back(point(day, e, eHigh, eLow, 1));
    result.feedForecast.push_back(point(day, f, fHigh, fLow, 2));
    // Revenue prices the unrounded eggs.
    result.revenueForecast.push_back(point(day, e * price, eHigh * price, eLow * price, 2));
  }
  // Up to 6 days with eggs is low, 7 to 20 medium, and 21 or more high.
  result.confidence = result.dataPoints < 7 ? "low" : result.dataPoints < 21 ? "medium" : "high";
  return result;
}

}  // namespace hub::ai
