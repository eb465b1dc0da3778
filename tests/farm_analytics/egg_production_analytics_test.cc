/*
 * Tests the egg production analytics at two levels: as a calculation over a window and JSON rows,
 * and as a page driven through the app against a test server. The calculation tests hand rows
 * straight to computeEggProductionAnalytics and check trend, totals and advice texts. The page
 * tests store rows with logOn, open the page and then check the visible texts and the requests
 * sent, so a row has to be stored before the load that should show it. A final test checks which
 * route pattern wins for the analytics paths.
 */
#include <gtest/gtest.h>

#include "features/farm_analytics/data/egg_production_analytics.h"
#include "platform/routing/route_match.h"
#include "tests/farm_analytics/analytics_pages_fixture.h"

namespace hub::farm_analytics {
namespace {

using testing::AnalyticsPagesTest;
using testsupport::RecordedRequest;
using testsupport::Reply;

const std::string kEggPage = "/farms/5/egg-production/analytics";

// `eggs[i]` collected on the i-th day of a window of eggs.size() days ending
// 30 June 2023 (0: no row that day).
EggProductionAnalytics eggsOverDays(const std::vector<int>& eggs) {
  // The window length follows from the vector, so index 0 is the oldest day and the last index is
  // 30 June.
  const auto window = insightWindows(DateTime::local(2023, 6, 30, 10), int(eggs.size())).current;
  std::vector<json> rows;
  for (size_t i = 0; i < eggs.size(); ++i)
    if (eggs[i] > 0)
      rows.push_back({{"log_date", window.first.addDays(int(i)).toIso8601()}, {"eggs_collected", eggs[i]}});
  return computeEggProductionAnalytics(window, rows);
}

// The trend compares the mean of the later half with that of the earlier one. With 6 or more
// producing days those days are split, the odd one going to the later half: 10 against (20 + 20 +
// 20 + 40) / 4 = 25 is +150%. With fewer, a 30-day window is split by calendar days, while 7 days
// give no trend.
TEST(EggProductionAnalytics, SplitHalfTrend) {
  std::vector<int> thirty(30, 0);
  // Index 2 lies in the first 15 days, 20 and 25 in the last 15. That makes 30 / 15 = 2 against 60
  // / 15 = 4, so +100%.
  thirty[2] = 30, thirty[20] = 30, thirty[25] = 30;
  std::vector<int> lateThirty(30, 0);
  // Moving the first entry to index 16 empties the first half, and without a baseline there is no
  // percentage.
  lateThirty[16] = 30, lateThirty[20] = 30, lateThirty[25] = 30;
  struct Case {
    const char* name;
    std::vector<int> eggs;
    std::optional<double> trend;
  } cases[] = {
      {"7 days, 5 producing: too few of both", {0, 0, 10, 10, 10, 20, 20}, std::nullopt},
      {"7 days, 6 producing: 3 against 3", {0, 10, 10, 10, 20, 20, 20}, 100.0},
      {"7 producing days: 3 against 4", {10, 10, 10, 20, 20, 20, 40}, 150.0},
      {"30 days, 3 producing: 15 calendar days against 15", thirty, 100.0},
      {"30 days, nothing in the first 15", lateThirty, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eggsOverDays(c.eggs).trendPct, c.trend);
  }
}

TEST(EggProductionAnalytics, DaysTotalsAndChecks) {
  const auto window = insightWindows(DateTime::local(2023, 6, 30, 10), 7).current;
  // Three groups on one date, a row before the window, a row without a date.
  const std::vector<json> rows{{{"log_date", "2023-06-28"}, {"eggs_collected", 10}, {"eggs_sold", "4"}},
                               {{"log_date", "2023-06-28T00:00:00"}, {"eggs_collected", 12.9}},
                               {{"log_date", "2023-06-28"}, {"eggs_collected", "x"}, {"eggs_broken", 2}},
                               {{"log_date", "2023-05-01"}, {"eggs_collected", 7}},
                               {{"eggs_collected", 1}}};
  const auto m = computeEggProductionAnalytics(window, rows);
  ASSERT_EQ(m.daily.size(), 7u);
  // The three rows of 28 June add up: 10, then 12.9 cut to 12, then "x", which counts as 0.
  EXPECT_EQ(m.daily[4].eggs, 22);  // 28 June
  // Totals cover rows outside the daily series too: 22 from the window, 7 from May and 1 without a
  // date.
  EXPECT_EQ(m.totalEggs, 30);
  // The window's rows share a single date, so this count also takes in rows from outside it.
  EXPECT_EQ(m.logDates, 3);
  EXPECT_EQ(m.producingDays, 3);
  EXPECT_EQ(m.logRows, 5);
  // Here a number sent as text counts, unlike in the daily records insights, where it is read as
  // 0.
  EXPECT_EQ(m.eggsSold, 4);
  EXPECT_DOUBLE_EQ(m.chartMaxY(), 22 * 1.15);
  // An empty chart keeps a height of 5, so the axis never collapses to zero.
  EXPECT_EQ(computeEggProductionAnalytics(window, {}).chartMaxY(), 5);
  EXPECT_THROW(computeEggProductionAnalytics(window, {{{"log_date", "28/06/2023"}}}), std::invalid_argument);

  struct Case {
    std::optional<double> trend;
    std::int64_t broken;
    std::vector<std::string> checks;
  } cases[] = {
      {10.0, 25, {"No strong red flags in this window\u2014keep logging consistently."}},
      {-10.0, 0, {"No strong red flags in this window\u2014keep logging consistently."}},
      {10.5, 0, {"Daily totals rise in the second half of this range\u2014note what changed."}},
      {-12.34,
       26,
       {"Breakage is 5.2% of collected eggs\u2014review handling and nest conditions.",
        "Daily totals slip in the second half of this range\u2014rule out missed logs, then health and inputs."}},
  };
  // Sets just the fields eggChecks needs, skipping the row parsing. Limits do not fire themselves:
  // 25 of 500 is exactly 5% broken and a trend of 10 either way is quiet. 26 of 500 is 5.2%, and
  // when both checks apply, breakage comes first. The reassuring text appears when there is
  // nothing else to say.
  for (const auto& c : cases) {
    EggProductionAnalytics model;
    model.totalEggs = 500;
    model.eggsBroken = c.broken;
    model.trendPct = c.trend;
    std::vector<std::string> texts;
    for (const auto& check : eggChecks(model)) texts.push_back(check.text);
    EXPECT_EQ(texts, c.checks);
  }
  // The tone turns at 4 points, limit included, well before the checks speak up beyond 10. A trend
  // of 6 is therefore marked as rising without a check to go with it.
  EXPECT_EQ(trendTone(4), TrendTone::rising);
  EXPECT_EQ(trendTone(-4), TrendTone::falling);
  EXPECT_EQ(trendTone(3.99), TrendTone::flat);
  // Zero takes a plus sign, so the pill is always signed.
  EXPECT_EQ(trendPillText(0), "+0.0%");
  EXPECT_EQ(trendPillText(-12.34), "-12.3%");
}

// Across a change of the clocks the window still holds N calendar days, and
// the first of them is in.
TEST(EggProductionAnalytics, WindowsAcrossDaylightSavingChanges) {
  // The three windows contain a spring change in Berlin, an autumn change in Berlin and a spring
  // change in New York, so they include both a 23-hour and a 25-hour day.
  for (auto [zone, now] : {std::pair{"Europe/Berlin", DateTime::local(2023, 4, 3, 9)},
                           std::pair{"Europe/Berlin", DateTime::local(2023, 11, 10, 9)},
                           std::pair{"America/New_York", DateTime::local(2023, 3, 20, 23)}}) {
    testsupport::TimeZoneScope scope(zone);
    // The table's times were built before this zone was set. Building the time again from its
    // parts gives the same wall-clock time in the zone under test.
    const DateTime at = DateTime::local(now.year(), now.month(), now.day(), now.hour());
    const auto window = insightWindows(at, 30).current;
    const std::string first = window.first.toIso8601().substr(0, 10);
    const auto m = computeEggProductionAnalytics(window, {{{"log_date", first}, {"eggs_collected", 3}}});
    SCOPED_TRACE(std::string(zone) + " " + first);
    ASSERT_EQ(m.daily.size(), 30u);
    EXPECT_EQ(m.daily.front().eggs, 3);
    EXPECT_EQ(m.daily.back().day, DateTime::local(at.year(), at.month(), at.day()));
    for (const auto& day : m.daily) EXPECT_EQ(day.day.hour(), 0);
  }
}

// The second case shows the two averages side by side: 500 eggs on one day are 500.0 per producing
// day, but 500 / 30 = 16.7 over the whole range. The third sums rows before comparing: 25 of 500
// is exactly 5%, which is displayed but raises no warning.
TEST_F(AnalyticsPagesTest, EggProductionPage) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, json>> logs;
    std::vector<std::string> shown, hidden;
  } cases[] = {
      {"no rows",
       {},
       {"0.0", "\u2014", "No days with eggs in range", "\u00f7 30 days in range (incl. zero days)",
        "No strong red flags in this window\u2014keep logging consistently.",
        "0 log rows \u00b7 0 distinct dates with data"},
       {"Period trend (split)", "% of collected"}},
      {"40 of 500 broken",
       {{daysAgo(1), {{"eggs_collected", 500}, {"eggs_broken", 40}, {"eggs_sold", 300}}}},
       {"8.0% of collected", "Breakage is 8.0% of collected eggs\u2014review handling and nest conditions.",
        "1 days with eggs > 0", "500.0", "16.7", "300"},
       {"No strong red flags in this window\u2014keep logging consistently."}},
      {"exactly 5 % broken, three groups on one date",
       {{daysAgo(0), {{"eggs_collected", 200}, {"eggs_broken", 10}}},
        {daysAgo(0), {{"eggs_collected", 200}, {"eggs_broken", 10}}},
        {daysAgo(0), {{"eggs_collected", 100}, {"eggs_broken", 5}}}},
       {"5.0% of collected", "No strong red flags in this window\u2014keep logging consistently.",
        "3 log rows \u00b7 1 distinct dates with data"},
       {"Breakage is 5.0% of collected eggs\u2014review handling and nest conditions."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // Rows left from the case before would add to this one's totals.
    stored.clear();
    for (const auto& [day, fields] : c.logs) logOn(day, fields);
    show(kEggPage, "Checks");
    for (const auto& text : c.shown) EXPECT_TRUE(shown(text)) << text;
    for (const auto& text : c.hidden) EXPECT_FALSE(shown(text)) << text;
  }
  // The window of the default period, whole local days without a zone.
  auto sent = app.sent("GET", testing::kFarm + "/daily-logs");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].queryParam("start_date"), "2023-06-01T00:00:00.000");
  EXPECT_EQ(sent[0].queryParam("end_date"), "2023-06-30T23:59:59.000");
  EXPECT_EQ(sent[0].queryParam("page_size"), "100");
}

// Six producing days are the fewest that split by producing days: a mean of 30 against 20 is
// -33.3%.
TEST_F(AnalyticsPagesTest, EggTrendCardAndPeriods) {
  // Falling over the last 7 days: 3 days of 30, then 3 of 20.
  for (int i = 0; i < 6; ++i) logOn(daysAgo(5 - i), {{"eggs_collected", i < 3 ? 30 : 20}});
  show(kEggPage, "Period trend (split)");
  app.tester.tap(engine::byText("7d"));
  app.waitFor("Period trend (split)");
  expectShown({"-33.3%", "Lower average daily totals in the second half of the range.",
               "Daily totals slip in the second half of this range\u2014rule out missed logs, then health and "
               "inputs."});
  // The first request asked for the default period, so the 7-day window is checked on the latest
  // one.
  EXPECT_EQ(app.sent("GET", testing::kFarm + "/daily-logs").back().queryParam("start_date"), "2023-06-24T00:00:00.000");
}

// The second row is stored after the first load, so 42 can only come from asking the server again.
// Two requests in total mean one for each load.
TEST_F(AnalyticsPagesTest, EggPullDownLoadsAgain) {
  logOn(daysAgo(2), {{"eggs_collected", 41}});
  show(kEggPage, "Checks");
  EXPECT_TRUE(shown("41"));
  logOn(daysAgo(1), {{"eggs_collected", 1}});
  app.tester.pullToRefresh(engine::byKind(engine::PrimitiveKind::Refresh));
  app.waitFor("42");
  EXPECT_EQ(app.requestsTo("GET", testing::kFarm + "/daily-logs"), 2u);
}

TEST_F(AnalyticsPagesTest, EggFailureKeepsThePeriodControl) {
  // One failure is enough: the load started by choosing another period then succeeds, which shows
  // the control still works from the error state.
  server.failNext(1, 500);
  show(kEggPage, "Try Again");
  EXPECT_TRUE(shown("90d"));
  app.tester.tap(engine::byText("90d"));
  app.waitFor("Checks");
  expectShown({"\u00f7 90 days in range (incl. zero days)"});
}

// A late answer for the period the user left is not shown over the new one.
TEST_F(AnalyticsPagesTest, TheLatestLoadWins) {
  // The handler below copies this stored row and changes its egg count, so one must exist.
  logOn(daysAgo(0), {{"eggs_collected", 11}});
  server.on("GET", "/api/v1" + testing::kFarm + "/daily-logs", [this](const RecordedRequest& r) {
    // Tells the two loads apart by the start of the window; 24 June belongs to the 7-day period.
    const bool week = r.queryParam("start_date") == std::optional<std::string>("2023-06-24T00:00:00.000");
    json items = json::array({stored[0]});
    items[0]["eggs_collected"] = week ? 77 : 33;
    auto reply = Reply::json({{"items", items}, {"total", 1}});
    // Holds back the answer for the default period so that it arrives after the 7-day one. The
    // loop below runs for 700 ms to outlast this delay; if it were shorter, the test could pass
    // without the late answer ever arriving.
    if (!week) reply.after(std::chrono::milliseconds(400));
    return reply;
  });
  // The push is not awaited, because the period has to be changed while the first load is still
  // running.
  engine::detach(app.router().pushAny(kEggPage));
  app.waitForText("Loading egg analytics\u2026");
  app.tester.tap(engine::byText("7d"));
  app.waitFor("Checks");
  EXPECT_TRUE(shown("77"));
  // The first period's answer comes on the real clock, after the second.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
       std::chrono::steady_clock::now() < until;)
    app.tester.pump(engine::Millis(20));
  app.settle();
  EXPECT_TRUE(shown("77"));
  EXPECT_FALSE(shown("33"));
}

// A fixed word such as `analytics` must win over the `:recordId` parameter in the same position,
// or the page would open as a record with that id. The path ending in 12 shows that real ids still
// reach the record route.
TEST_F(AnalyticsPagesTest, AnalyticsRowsBeatRecordIds) {
  const auto table = testsupport::AppHarness::routeTable();
  for (auto [location, pattern] :
       {std::pair{"/farms/5/egg-production/analytics", "/farms/:id/egg-production/analytics"},
        std::pair{"/farms/5/egg-production/12", "/farms/:id/egg-production/:recordId"},
        std::pair{"/farms/5/analytics/advanced", "/farms/:id/analytics/advanced"},
        std::pair{"/farms/5/analytics/forecast", "/farms/:id/analytics/forecast"},
        std::pair{"/farms/5/feed-records/analytics", "/farms/:id/feed-records/analytics"}}) {
    auto match = platform::matchLocation(table, platform::parseLocation(location));
    ASSERT_TRUE(match.found()) << location;
    EXPECT_EQ(match.chain.back().pattern, pattern);
  }
}

}  // namespace
}  // namespace hub::farm_analytics
