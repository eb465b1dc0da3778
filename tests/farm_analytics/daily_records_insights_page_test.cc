/*
 * Drives the daily records insights page against a fake back end and a fixed clock. A test puts
 * log rows into the fake store, opens the page through the router and then checks the visible
 * texts, the chart data or the recorded requests. The page compares the chosen period with the
 * equally long one before it, so a load asks for two windows of logs. Rows and replies have to be
 * in place before the page is opened; later changes appear once it loads again.
 */
#include <gtest/gtest.h>

#include "platform/charts/bar_chart.h"
#include "shared/analytics/analytics_chart.h"
#include "tests/daily_logs/daily_log_fixture.h"
#include "tests/support/time_zone_scope.h"

namespace hub::farm_analytics {
namespace {

using daily_logs::testing::DailyLogPageTest;
using nlohmann::json;
using platform::DateTime;

const std::string kLogs = "/farmers/farms/5/daily-logs";
const std::string kPage = "/farms/5/analytics/daily-records";

class InsightsPageTest : public DailyLogPageTest {
 protected:
  // With the clock at 30 June, the 30 day window runs from 1 to 30 June and the one before from 2
  // to 31 May, which the dates in the tests rely on. The window is tall enough to hold the whole
  // page.
  void SetUp() override {
    app.tester.setWindowSize({1280, 4000});
    setNow(DateTime::local(2023, 6, 30, 10));
    keepLogs(5);
    DailyLogPageTest::SetUp();
  }
  // Earlier than the harness's clock, so the stored session stays valid.
  void setNow(const DateTime& moment) {
    app.tester.clock().setNow(engine::TimePoint(engine::Millis(moment.millisecondsSinceEpoch())));
  }
  // Stores one row dated midnight in 2023, without a zone. Several rows may share a day, since
  // each gets its own id.
  void logOn(int month, int day, json fields) {
    char date[32];
    std::snprintf(date, sizeof date, "2023-%02d-%02dT00:00:00", month, day);
    fields["log_date"] = date;
    fields["id"] = nextId++;
    stored.push_back(fields);
  }
  // Waits for a heading that also appears on an empty farm. It does not appear when the load
  // fails, so a failure test has to open the page itself.
  void show(const std::string& location = kPage) {
    engine::detach(app.router().pushAny(location));
    app.waitFor("Decision prompts");
  }
  bool shown(const std::string& text) { return app.tester.exists(engine::byText(text)); }
};

TEST_F(InsightsPageTest, AFarmWithoutLogsOrGroups) {
  show();
  for (const char* text :
       {"Eggs (period)", "vs prior window: no baseline", "Avg / logged day", "\u2014", "0 of 30 days with data",
        "Feed (kg)", "0.0", "Mortality", "All log rows in period", "Logging coverage",
        "No feed quantities in daily logs for this range.", "No eggs collected in this range to chart.",
        "Log daily rows (per group or whole farm) to unlock comparisons and unit-based rates."})
    EXPECT_TRUE(shown(text)) << text;
  EXPECT_FALSE(shown("Mortality by day"));
  EXPECT_FALSE(shown("By recording group"));
  EXPECT_FALSE(shown("Keep logging"));
  // Both windows, whole days, local and without a zone; then the groups.
  auto logs = app.sent("GET", kLogs);
  // The current window is asked for first and the earlier one second; each covers 30 whole days,
  // from midnight to the last second.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].queryParam("start_date"), "2023-06-01T00:00:00.000");
  EXPECT_EQ(logs[0].queryParam("end_date"), "2023-06-30T23:59:59.000");
  EXPECT_EQ(logs[1].queryParam("start_date"), "2023-05-02T00:00:00.000");
  EXPECT_EQ(logs[1].queryParam("end_date"), "2023-05-31T23:59:59.000");
  EXPECT_EQ(app.requestsTo("GET", "/farmers/farms/5/recording-groups"), 1u);

  app.tester.tap(engine::byText("7d"));
  // Over 7 days the prompt reads "Keep logging", over 30 and 90 days "Logging coverage".
  app.waitFor("Keep logging");
  EXPECT_TRUE(shown("0 of 7 days with data"));
  EXPECT_FALSE(shown("Logging coverage"));
  app.tester.tap(engine::byText("90d"));
  app.waitFor("0 of 90 days with data");
  EXPECT_TRUE(shown("Logging coverage"));
}

TEST_F(InsightsPageTest, ComparisonWithThePreviousWindow) {
  struct Case {
    int now, before;
    std::string compare, prompt;
  } cases[] = {
      {0, 120, "vs prior 30 days: \u2193 -100%\nPrior avg on days with logs: 120.0 eggs/day", "Below last period"},
      {100, 100, "vs prior 30 days: \u2191 0%\nPrior avg on days with logs: 100.0 eggs/day", ""},
      {88, 100, "vs prior 30 days: \u2193 -12%\nPrior avg on days with logs: 100.0 eggs/day", "Below last period"},
  };
  // The change is measured against the earlier value: 88 after 100 is -12%. No change gets the
  // upward arrow, and an empty `prompt` means that none is checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.compare);
    stored.clear();
    // Zero stands for no row at all in the current window, not for a row with zero eggs.
    if (c.now > 0) logOn(6, 20, {{"eggs_collected", c.now}});
    logOn(5, 20, {{"eggs_collected", c.before}});
    // Leaving for the start page makes `show` open the page afresh, with this round's rows.
    app.go(daily_logs::testing::kStartPage);
    show();
    EXPECT_TRUE(shown(c.compare));
    if (!c.prompt.empty()) {
      EXPECT_TRUE(shown(c.prompt));
    }
  }
  // The page still shows the last case of the loop, 88 against 100, which gives the 12% in this
  // sentence.
  EXPECT_TRUE(
      shown("Eggs are down about 12% vs the previous 30-day window\u2014check logging gaps first, then "
            "inputs and health."));
}

TEST_F(InsightsPageTest, GroupsAndTheEggMix) {
  serveRecordingGroups(5,
                       json::array({{{"id", 1}, {"name", "House A"}, {"baseline_quantity", 10}, {"sort_order", 2}},
                                    {{"id", 2}, {"name", "House B"}, {"baseline_quantity", 10}, {"sort_order", 1}}}));
  // The two rows give 400 eggs: 240 sold, 100 stored and 20 broken leave 40 for "Other / flock".
  // House A lays 300 / 10 = 30.0 per unit, House B loses 3 of 10 units, or 30.00%, and both
  // baselines add up to 20.
  logOn(6, 28, {{"group_id", 1}, {"eggs_collected", 300}, {"eggs_sold", 240}, {"eggs_stored", 100}});
  logOn(6, 29, {{"group_id", 2}, {"eggs_collected", 100}, {"eggs_broken", 20}, {"mortality_count", 3}});
  show();
  for (const char* text :
       {"By recording group", "House A", "House B", "10 units", "Baseline units", "20", "Uneven output per unit",
        "Best day in range: Jun 28 (300 eggs)", "Lowest day: Jun 29 (100 eggs)", "Mortality by day", "Sold: 240",
        "Stored: 100", "Broken: 20", "Other / flock: 40", "30.0 eggs per baseline unit over this period",
        "30.00% loss vs this group\u2019s baseline (proxy)", "Losses vs baseline units"})
    EXPECT_TRUE(shown(text)) << text;
  // Both rows name a group, so nothing is left for the ungrouped entry.
  EXPECT_FALSE(shown("Whole farm / ungrouped"));
}

TEST_F(InsightsPageTest, TheMortalityBarsAreDrawnLikeTheFeedBars) {
  logOn(6, 28, {{"eggs_collected", 30}, {"feed_quantity", 5}, {"mortality_count", 3}});
  show();
  const platform::charts::BarChartData *feed = nullptr, *deaths = nullptr;
  // The charts are found by type and told apart by label. The pointers lead into the props of the
  // mounted page, so they must be used before anything rebuilds it.
  for (auto* element : app.tester.findAll(engine::byType<analytics::AnalyticsChart>())) {
    const auto& props = element->node().as<analytics::AnalyticsChart>()->props;
    if (props.label == "Feed use by day") feed = &std::get<platform::charts::BarChartData>(props.data);
    if (props.label == "Mortality by day") deaths = &std::get<platform::charts::BarChartData>(props.data);
  }
  // A label that was not found leaves its pointer null, so this has to come before the
  // comparisons.
  ASSERT_TRUE(feed && deaths);
  EXPECT_EQ(deaths->border.sides, platform::charts::kBorderNone);
  EXPECT_EQ(deaths->border.sides, feed->border.sides);
  EXPECT_EQ(deaths->grid.horizontal, feed->grid.horizontal);
  EXPECT_EQ(deaths->grid.vertical, feed->grid.vertical);
  EXPECT_EQ(deaths->bottom.reservedSize, feed->bottom.reservedSize);
}

TEST_F(InsightsPageTest, AFailedGroupsRequestLeavesTheGroupsOut) {
  serveRecordingGroups(5, json::array(), 500);
  // Two odd values: 12.9 eggs are shown as 12, cut and not rounded, and a feed quantity sent as
  // text is not counted, which leaves 0.0.
  logOn(6, 28, {{"eggs_collected", 12.9}, {"feed_quantity", "5"}});
  show();
  EXPECT_TRUE(shown("12"));
  EXPECT_TRUE(shown("0.0"));
  // The page still loads; the section is left out and no error takes its place.
  EXPECT_FALSE(shown("By recording group"));
  EXPECT_FALSE(shown("Groups are unavailable"));
}

TEST_F(InsightsPageTest, ALogDateThatIsNoDateFailsTheLoad) {
  logOn(6, 28, {{"eggs_collected", 5}});
  // A number in place of the date text fails the whole load rather than dropping the one row.
  stored.back()["log_date"] = 1741132800;
  engine::detach(app.router().pushAny(kPage));
  app.waitForContaining("not a date");
  EXPECT_FALSE(shown("Decision prompts"));
  // A date without a time is accepted, so the retry succeeds with the same row.
  stored.back()["log_date"] = "2023-06-28";
  app.tester.tap(engine::byText("Try Again"));
  app.waitFor("Decision prompts");
  EXPECT_TRUE(shown("Best day in range: Jun 28 (5 eggs)"));
}

TEST_F(InsightsPageTest, EveryPageOfAWindowIsRead) {
  // Five rows for each day of June, one egg each. They exceed one page of the list, so reading
  // just the first page would show less than 150.
  for (int i = 0; i < 150; ++i) logOn(6, 1 + i % 30, {{"eggs_collected", 1}});
  show();
  EXPECT_TRUE(shown("150"));
  EXPECT_EQ(app.requestsTo("GET", kLogs), 3u);  // two pages now, one before
}

// The view is shorter than the window here: it can be pulled all the same.
TEST_F(InsightsPageTest, PullingDownLoadsThePeriodAgain) {
  logOn(6, 28, {{"eggs_collected", 40}});
  show();
  app.tester.tap(engine::byText("7d"));
  app.waitFor("1 of 7 days with data");
  // Remembers how many requests came earlier, so that the checks below look at those caused by the
  // pull.
  const size_t before = app.requestsTo("GET", kLogs);
  logOn(6, 29, {{"eggs_collected", 60}});
  serveRecordingGroups(5, json::array({{{"id", 1}, {"name", "House A"}, {"sort_order", 1}}}));
  // The last row is the one just added for 29 June; it joins House A, which the first load did not
  // know.
  stored.back()["group_id"] = 1;
  app.tester.pullToRefresh(engine::byKind(engine::PrimitiveKind::Refresh));
  app.waitFor("2 of 7 days with data");
  EXPECT_TRUE(shown("House A"));
  EXPECT_TRUE(shown("Best day in range: Jun 29 (60 eggs)"));
  auto logs = app.sent("GET", kLogs);
  // The pull keeps the chosen 7 days: 24 to 30 June, then 17 to 23 June.
  ASSERT_EQ(logs.size(), before + 2);
  EXPECT_EQ(logs[before].queryParam("start_date"), "2023-06-24T00:00:00.000");
  EXPECT_EQ(logs[before + 1].queryParam("start_date"), "2023-06-17T00:00:00.000");
}

TEST_F(InsightsPageTest, TheOldInsightsPathLandsOnThePage) {
  show("/farms/5/daily-logs/insights");
  // The router ends up on the new path, so the old one is redirected and not served as a second
  // page.
  EXPECT_EQ(app.router().location(), kPage);
  EXPECT_TRUE(shown("Daily records insights"));
}

TEST_F(InsightsPageTest, AcrossTheSpringChangeEveryWindowHoldsItsDays) {
  // The zone has to be set before the local time below is computed. Clocks there went forward on
  // 26 March 2023, inside the window, so that day has 23 hours. Going back 29 times 24 hours from
  // midnight on 3 April would land on 4 March at 23:00, a day too early.
  testsupport::TimeZoneScope berlin("Europe/Berlin");
  setNow(DateTime::local(2023, 4, 3, 9));
  show();
  auto logs = app.sent("GET", kLogs);
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].queryParam("start_date"), "2023-03-05T00:00:00.000");
  EXPECT_EQ(logs[0].queryParam("end_date"), "2023-04-03T23:59:59.000");
  EXPECT_EQ(logs[1].queryParam("start_date"), "2023-02-03T00:00:00.000");
  EXPECT_EQ(logs[1].queryParam("end_date"), "2023-03-04T23:59:59.000");
  EXPECT_TRUE(shown("0 of 30 days with data"));
}

}  // namespace
}  // namespace hub::farm_analytics
