/*
 * Checks the day and number arithmetic behind the farm analytics on hand-built rows and plain
 * lists, with no database or server. Timestamps are first reduced to local days and rows summed
 * per day; the trend and the average then work on bare lists of numbers, read from oldest to
 * newest.
 */
#include "core/ai/engines/farm_analytics_math.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/time_zone_scope.h"

namespace hub::ai {
namespace {

using platform::DateTime;

offline::LocalDailyFarmLog row(DateTime day, std::int64_t eggs, double feed = 0, std::int64_t deaths = 0,
                               std::int64_t sold = 0) {
  offline::LocalDailyFarmLog log;
  log.logDate = day;
  log.eggsCollected = eggs;
  log.feedQuantity = feed;
  log.mortalityCount = deaths;
  log.eggsSold = sold;
  return log;
}

TEST(FarmAnalyticsMath, DateOnlyReadsTheDayInTheValuesOwnZone) {
  testsupport::TimeZoneScope zone("America/New_York");
  EXPECT_EQ(dateOnly(DateTime::local(2025, 3, 5, 23, 59, 59)), DateTime::local(2025, 3, 5));
  // 02:00 UTC on 6 March is still 5 March in New York: the UTC date wins.
  const auto utc = DateTime::utc(2025, 3, 6, 2, 0);
  EXPECT_EQ(dateOnly(utc), DateTime::local(2025, 3, 6));
  // The result is a local midnight even for a UTC input, so days taken from both kinds of value
  // can be compared.
  EXPECT_FALSE(dateOnly(utc).isUtc());
}

TEST(FarmAnalyticsMath, RowsOfOneDayAreSummedInFirstSeenOrder) {
  EXPECT_TRUE(aggregateByDay({}).empty());
  const auto d1 = DateTime::local(2025, 3, 5), d2 = DateTime::local(2025, 3, 4);
  // The third row lies an hour into the first one's day and must join it: 10 + 5 eggs, 1.5 + 2.0
  // kg of feed. The second row has the earlier date, so a map sorted by day would swap the two
  // groups.
  auto byDay = aggregateByDay({row(d1, 10, 1.5, 1, 4), row(d2, 0), row(d1.addSeconds(3600), 5, 2.0, 0, 1)});
  ASSERT_EQ(byDay.size(), 2u);
  auto it = byDay.begin();
  EXPECT_EQ(it->first, d1);
  EXPECT_EQ(it->second.eggTotal, 15);
  EXPECT_DOUBLE_EQ(it->second.feedTotalKg, 3.5);
  EXPECT_EQ(it->second.mortalityTotal, 1);
  EXPECT_EQ(it->second.soldTotal, 5);
  EXPECT_EQ(it->second.logCount, 2);
  ++it;
  EXPECT_EQ(it->first, d2);
  EXPECT_EQ(it->second.eggTotal, 0);
  EXPECT_EQ(it->second.logCount, 1);
}

TEST(FarmAnalyticsMath, LinearTrendTable) {
  struct Case {
    std::vector<double> values;
    double slope;
  };
  // The slope is the least-squares one per step. For 0, 10, 0, 10 the products of the deviations
  // sum to 10 and the squared positions to 5, giving 2.0, where first to last would give 3.33.
  // Fewer than two values give 0.
  const Case cases[] = {{{}, 0}, {{7}, 0}, {{1, 2, 3}, 1.0}, {{4, 4, 4, 4}, 0}, {{3, 1}, -2.0}, {{0, 10, 0, 10}, 2.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(linearTrend(c.values), c.slope) << ::testing::PrintToString(c.values);
}

TEST(FarmAnalyticsMath, WeightedRecentAverageTable) {
  std::vector<double> twenty, fourteen;
  for (int i = 1; i <= 20; ++i) twenty.push_back(i <= 6 ? 1000 : 5);  // the six oldest must not count
  for (int i = 0; i < 14; ++i) fourteen.push_back(i == 0 ? 14 : 0);   // the oldest of 14 counts
  struct Case {
    std::vector<double> values;
    double mean, spread;
  };
  // Only the last 14 values count, all with equal weight. The spread divides by the count: for 14
  // followed by thirteen zeros the mean is 1 and the variance (169 + 13) / 14 = 13. A single 10
  // gets a spread of 1.0, not 0.
  const Case cases[] = {
      {{}, 0.0, 0.0}, {{10}, 10.0, 1.0}, {{2, 4}, 3.0, 1.0}, {twenty, 5.0, 0.0}, {fourteen, 1.0, std::sqrt(13.0)}};
  for (const auto& c : cases) {
    auto [mean, spread] = weightedRecentAverage(c.values);
    EXPECT_DOUBLE_EQ(mean, c.mean) << ::testing::PrintToString(c.values);
    EXPECT_DOUBLE_EQ(spread, c.spread) << ::testing::PrintToString(c.values);
  }
}

}  // namespace
}  // namespace hub::ai
