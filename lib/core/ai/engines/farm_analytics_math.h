#pragma once
// farm_analytics_math: the day keys, per-day totals and series statistics
// every on-device engine builds its windows and projections from, so that
// they agree on what a day and a trend are.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/offline/local_daily_farm_log.h"
#include "platform/intl/date_time.h"

namespace hub::ai {

// The totals of one calendar day's cached rows (several rows of a day are
// summed: whole farm and per recording group).
struct DayAggregate {
  std::int64_t eggTotal = 0;
  double feedTotalKg = 0;
  std::int64_t mortalityTotal = 0;
  std::int64_t soldTotal = 0;
  std::int64_t logCount = 0;
};

// Day key → totals, in the order the days were first met.
class DayAggregateMap {
 public:
  using Entry = std::pair<platform::DateTime, DayAggregate>;

  // The day's totals, created empty when the day is new.
  DayAggregate& at(const platform::DateTime& day);
  const DayAggregate* find(const platform::DateTime& day) const;
  bool contains(const platform::DateTime& day) const { return find(day) != nullptr; }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::int64_t, std::size_t> index_;  // day key's microseconds → position
};

// Local midnight of the calendar day `moment` reads in its own zone (a UTC
// value gives its UTC date as a local midnight).
platform::DateTime dateOnly(const platform::DateTime& moment);
// The rows whose day lies from `firstDay` through `lastDay` (day keys), in
// the given order: the window an engine aggregates.
std::vector<offline::LocalDailyFarmLog> logsOnDays(const std::vector<offline::LocalDailyFarmLog>& logs,
                                                   const platform::DateTime& firstDay,
                                                   const platform::DateTime& lastDay);
// Rows are not filtered: callers pass the window they want.
DayAggregateMap aggregateByDay(const std::vector<offline::LocalDailyFarmLog>& logs);
// Least-squares slope against the position in the list; 0 below two values
// or for a flat x spread.
double linearTrend(const std::vector<double>& values);
// Mean and population standard deviation of the last 14 values (all of them
// when fewer than 15); a single value v gives (v, 0.1 × v).
std::pair<double, double> weightedRecentAverage(const std::vector<double>& values);

}  // namespace hub::ai
