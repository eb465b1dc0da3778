/*
 * Checks the numbers behind the insight charts without drawing them: the shares of the egg mix,
 * the tops of the axes, and how densely labels and bars are set. The inputs are small lists of
 * days wrapped by withDays, and the results are plain values.
 */
#include "features/farm_analytics/data/insights_charts.h"

#include <gtest/gtest.h>

#include "platform/charts/axis.h"
#include "shared/analytics/analytics_chart_style.h"

namespace hub::farm_analytics {
namespace {

DailyRecordsInsights withDays(std::vector<DayPoint> points) {
  DailyRecordsInsights s;
  s.dayPoints = std::move(points);
  // One zero for each day keeps the averages as long as dayPoints and lets the days alone set the
  // axis.
  s.rolling7.assign(s.dayPoints.size(), 0);
  return s;
}

std::vector<std::string> shown(const std::vector<EggMixPart>& parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.push_back(p.label + " " + p.share + " " + std::to_string(int(p.value)));
  return out;
}

TEST(InsightsCharts, EggMixSharesAreOfThePartsShown) {
  // Of 400 eggs 360 are accounted for, and the other 40 become the last part. If sold and stored
  // exceed the eggs, 90 + 30 against 100, the shares are of 120 and there is no remainder.
  EXPECT_EQ(shown(eggMixParts(withDays({{.eggs = 400, .sold = 240, .stored = 100, .broken = 20}}))),
            (std::vector<std::string>{"Sold 60% 240", "Stored 25% 100", "Broken 5% 20", "Other / flock 10% 40"}));
  EXPECT_EQ(shown(eggMixParts(withDays({{.eggs = 100, .sold = 90, .stored = 30}}))),
            (std::vector<std::string>{"Sold 75% 90", "Stored 25% 30"}));
  EXPECT_EQ(shown(eggMixParts(withDays({{.eggs = 50}}))), (std::vector<std::string>{"Other / flock 100% 50"}));
  EXPECT_TRUE(eggMixParts(withDays({{.sold = 5}})).empty());
}

TEST(InsightsCharts, RangesAndLabelSteps) {
  std::vector<DayPoint> points(7);
  points[3].mortality = 3;
  // Headroom differs by chart: 3 × 1.2, 2 × 1.15 and 50 × 1.12. Without feed there is no range at
  // all, while the egg line falls back to 10.
  EXPECT_DOUBLE_EQ(*mortalityBarsMaxY(withDays(points)), 3.6);
  EXPECT_FALSE(feedBarsMaxY(withDays(points)));
  points[2].feedKg = 2;
  EXPECT_DOUBLE_EQ(*feedBarsMaxY(withDays(points)), 2.3);
  EXPECT_EQ(eggLineMaxY(withDays(points)), 10);
  points[1].eggs = 50;
  EXPECT_DOUBLE_EQ(eggLineMaxY(withDays(points)), 56);

  // The bar steps equal days / 6 rounded up. Lines label each day up to 14 days; the longer ranges
  // here use days / 5.
  struct Case {
    int days, lineStep, barStep;
  } cases[] = {{7, 1, 2}, {12, 1, 2}, {13, 1, 3}, {14, 1, 3}, {15, 3, 3}, {30, 6, 5}, {90, 18, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(analytics::analyticsBottomLabelStep(c.days), c.lineStep);
    EXPECT_EQ(analytics::analyticsBarLabelStep(c.days), c.barStep);
  }
  // The loss axis at 0, 1, 2, 3 and its top end of 3.6: each count once.
  std::vector<std::string> losses;
  for (double v : platform::charts::axisTickValues(0, 3.6, 1))
    if (auto label = mortalityAxisLabel(v)) losses.push_back(*label);
  EXPECT_EQ(losses, (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_LT(dayBarWidth(90), dayBarWidth(45));
  EXPECT_EQ(dayBarWidth(45), dayBarWidth(30));
}

}  // namespace
}  // namespace hub::farm_analytics
