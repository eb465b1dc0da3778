/*
 * Turns log rows into totals per calendar day and reduces number series to a slope or an average
 * with its spread. dateOnly produces the key that both the window filter and the aggregation use,
 * so rows of one day meet whatever their time. The map keeps its entries in a vector for ordered
 * iteration and an index from key to position for lookup.
 */
#include "core/ai/engines/farm_analytics_math.h"

#include <cmath>

namespace hub::ai {

using platform::DateTime;

// try_emplace records the position the new entry is about to take, so the append must follow at
// once. The returned reference can dangle after a later call that adds a day, because the vector
// may reallocate.
DayAggregate& DayAggregateMap::at(const DateTime& day) {
  auto [it, added] = index_.try_emplace(day.microsecondsSinceEpoch(), entries_.size());
  if (added) entries_.emplace_back(day, DayAggregate{});
  return entries_[it->second].second;
}

// Expects a key made by dateOnly; a moment with a time of day would miss its entry. The pointer is
// subject to the same reallocation as in at().
const DayAggregate* DayAggregateMap::find(const DateTime& day) const {
  auto it = index_.find(day.microsecondsSinceEpoch());
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

DateTime dateOnly(const DateTime& moment) {
  const auto f = moment.fields();
  return DateTime::local(f.year, f.month, f.day);
}

std::vector<offline::LocalDailyFarmLog> logsOnDays(const std::vector<offline::LocalDailyFarmLog>& logs,
                                                   const DateTime& firstDay, const DateTime& lastDay) {
  std::vector<offline::LocalDailyFarmLog> window;
  for (const auto& log : logs) {
    const auto day = dateOnly(log.logDate);
    if (day >= firstDay && day <= lastDay) window.push_back(log);
  }
  return window;
}

DayAggregateMap aggregateByDay(const std::vector<offline::LocalDailyFarmLog>& logs) {
  DayAggregateMap byDay;
  for (const auto& log : logs) {
    // The reference is used up within this pass, before the next at() can move the entries.
    auto& day = byDay.at(dateOnly(log.logDate));
    day.eggTotal += log.eggsCollected;
    day.feedTotalKg += log.feedQuantity;
    day.mortalityTotal += log.mortalityCount;
    day.soldTotal += log.eggsSold;
    day.logCount += 1;
  }
  return byDay;
}

double linearTrend(const std::vector<double>& values) {
  const auto n = values.size();
  if (n < 2) return 0;
  double xSum = 0, ySum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    xSum += static_cast<double>(i);
    ySum += values[i];
  }
  const double xMean = xSum / static_cast<double>(n), yMean = ySum / static_cast<double>(n);
  double numerator = 0, denominator = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = static_cast<double>(i) - xMean;
    // For 1, 2, 4 the mean position is 1, the numerator 3 and the denominator 2, giving a slope of
    // 1.5 per step.
    numerator += dx * (values[i] - yMean);
    denominator += dx * dx;
  }
  return denominator == 0 ? 0 : numerator / denominator;
}

std::pair<double, double> weightedRecentAverage(const std::vector<double>& values) {
  // With 20 values the start is 6, leaving the last 14; with 14 or fewer it is 0.
  const std::size_t first = values.size() >= 15 ? values.size() - 14 : 0;
  const std::size_t m = values.size() - first;
  if (m == 0) return {0.0, 0.0};
  double sum = 0;
  for (std::size_t i = first; i < values.size(); ++i) sum += values[i];
  const double mean = sum / static_cast<double>(m);
  // One value has no spread of its own, so a tenth of it stands in: 50 gives (50, 5).
  if (m == 1) return {mean, 0.1 * mean};
  double squares = 0;
  for (std::size_t i = first; i < values.size(); ++i) squares += (values[i] - mean) * (values[i] - mean);
  return {mean, std::sqrt(squares / static_cast<double>(m))};
}

}  // namespace hub::ai
