/*
 * Checks the chart's opening animation and its hover tooltips. The rise is tested first as plain
 * functions that scale chart data by a progress value, then through the mounted widget on the
 * tester's clock. The widget tests pump past the animation before they hover.
 */
#include "shared/analytics/analytics_chart.h"

#include <gtest/gtest.h>

#include "tests/support/app_harness/app_harness.h"

namespace hub::analytics {
namespace {

namespace charts = platform::charts;

charts::LineChartData flatLine() {
  charts::LineChartData data;
  data.series.push_back({.points = {{0, 5}, {1, 5}, {2, 5}}});
  data.minX = 0;
  data.maxX = 2;
  data.minY = 0;
  data.maxY = 10;
  return data;
}

TEST(AnalyticsChart, ValuesRiseIntoAFixedRange) {
  // Half way, 5 is drawn at 2.5 while the axis keeps its maximum of 10. Scaling the axis too would
  // hide the rise.
  auto half = animatedLine(flatLine(), 0.5);
  EXPECT_EQ(half.series[0].points[1].y, 2.5);
  EXPECT_EQ(half.maxY, 10);
  charts::BarChartData bars;
  bars.groups.push_back({.x = 0, .rods = {{.value = 4}}});
  auto rising = animatedBars(bars, 0.25);
  EXPECT_EQ(rising.groups[0].rods[0].value, 1);
  // No maximum was set, so it comes from the final value 4, not from the risen 4 * 0.25 = 1.
  EXPECT_EQ(rising.maxY, 4);
}

TEST(AnalyticsChart, HoverShowsTheTooltipOfThePointAndTheRiseTakes150Ms) {
  testsupport::AppHarness app;
  app.show(engine::make<AnalyticsChart>(
      AnalyticsChartProps{.data = flatLine(),
                          .label = "Eggs by day",
                          .height = 200,
                          .width = 300,
                          .lineTooltip = [](const charts::LineSpot& spot) -> std::optional<std::string> {
                            return "Day " + std::to_string(spot.index) + "\n5 eggs";
                          }}));
  EXPECT_EQ(engine::AnimationController::running(), 1);
  app.tester.pump(engine::Millis(160));
  EXPECT_EQ(engine::AnimationController::running(), 0);
  app.tester.hover(engine::bySemanticsLabel("Eggs by day"));
  // Of the three points, the hover hits the middle one, index 1.
  EXPECT_TRUE(app.tester.exists(engine::byText("Day 1\n5 eggs")));
  app.tester.hover(engine::bySemanticsLabel("Eggs by day"), false);
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining("5 eggs")));
}

TEST(AnalyticsChart, BarsWithoutATooltipShowTheirValue) {
  testsupport::AppHarness app;
  charts::BarChartData bars;
  // A rod as wide as the chart, so that the hover finds it.
  bars.groups.push_back({.x = 0, .rods = {{.value = 3, .width = 300}}});
  bars.maxY = 3.6;
  app.show(
      engine::make<AnalyticsChart>(AnalyticsChartProps{.data = bars, .label = "Losses", .height = 200, .width = 300}));
  app.tester.pump(engine::Millis(160));
  app.tester.hover(engine::bySemanticsLabel("Losses"));
  // Without a tooltip callback the value itself is shown, and a whole number has no decimals.
  EXPECT_TRUE(app.tester.exists(engine::byText("3")));
}

}  // namespace
}  // namespace hub::analytics
