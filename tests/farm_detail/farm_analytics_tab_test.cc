/*
 * Checks the analytics tab of a farm from its calculations up to the drawn screen. The first tests
 * feed logs and fixed clock times straight into the functions that make the seven egg bars, the
 * two-week log window and the summary lines. The later ones run the whole app against a fake
 * server, where openAnalyticsTab brings up the tab, and expect the same bar heights and texts
 * there. Answers for the dashboard and the logs have to be registered before the tab is opened,
 * because opening it starts the requests.
 */
#include <gtest/gtest.h>

#include "features/farm_detail/data/daily_egg_bars.h"
#include "features/farm_detail/data/farm_analytics_summary.h"
#include "tests/farm_detail/farm_detail_app.h"
#include "tests/support/time_zone_scope.h"

namespace hub::farm_detail_test {
namespace {

using engine::byText;
using farm_detail::dailyEggBars;
using platform::DateTime;
using testsupport::Reply;

// The eggs are passed as raw json, so a caller is free to give a number or some other value.
json log(const DateTime& day, json eggs) {
  return {{"log_date", day.toIso8601()}, {"eggs_collected", std::move(eggs)}};
}

TEST(DailyEggBars, OneBarPerCalendarDayTodayFirst) {
  const DateTime now = DateTime::local(2025, 3, 10, 15, 30);
  const DateTime today = DateTime::local(2025, 3, 10);
  // The 500 eggs of ten days ago and the 900 with an unreadable date must be dropped before the
  // tallest bar is found. If either counted, today's 30 would no longer be the maximum and its bar
  // would be lower than 76.
  const auto bars = dailyEggBars({log(today, 30),
                                  log(today.addDays(-1), 15),
                                  log(today.addDays(-10), 500),
                                  {{"log_date", "not a date"}, {"eggs_collected", 900}}},
                                 now);
  ASSERT_EQ(bars.size(), 7u);
  EXPECT_TRUE(bars[0].day.isSameDay(today));
  EXPECT_TRUE(bars[6].day.isSameDay(DateTime::local(2025, 3, 4)));
  EXPECT_EQ(bars[0].eggs, 30);
  // A bar is 4 high plus up to 72 in proportion to the best day: 30 of 30 gives 76, 15 of 30 gives
  // 4 + 36 = 40, and no eggs leaves the 4.
  EXPECT_DOUBLE_EQ(bars[0].height, 76);
  EXPECT_EQ(bars[1].eggs, 15);
  EXPECT_DOUBLE_EQ(bars[1].height, 40);
  for (int k = 2; k < 7; ++k) EXPECT_DOUBLE_EQ(bars[k].height, 4) << "a day without eggs";
}

TEST(DailyEggBars, LogsOfOneDayAddUpWithoutTheirFraction) {
  const DateTime now = DateTime::local(2025, 3, 10, 0, 5);
  const auto bars = dailyEggBars({{{"log_date", "2025-03-09T00:00:00.000"}, {"eggs_collected", 12.9}},
                                  {{"log_date", "2025-03-09T18:00:00"}, {"eggs_collected", 8}},
                                  {{"log_date", "2025-03-09T00:00:00Z"}},  // the date as written, no eggs
                                  {{"log_date", "2025-03-10"}, {"eggs_collected", "5"}}},
                                 now);
  // 12.9 and 8 make 20 and not 21, as the fraction is cut off. The log without an egg count adds
  // nothing, and the text "5" below counts as the number 5.
  EXPECT_EQ(bars[1].eggs, 20);
  EXPECT_EQ(bars[0].eggs, 5);
  EXPECT_DOUBLE_EQ(bars[0].height, 4 + 72 * 5.0 / 20);
  // Without logs there is no best day to divide by, and the bars must still come out at the base
  // height.
  for (const auto& bar : dailyEggBars({}, now)) EXPECT_DOUBLE_EQ(bar.height, 4);
}

TEST(DailyEggBars, ADaylightSavingChangeMovesNoLogToAnotherDay) {
  // The value is copied into a string because the pointer from getenv may no longer hold it after
  // setenv. The pointer itself is used later only to tell whether TZ was set at all.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "America/New_York", 1);  // clocks went forward on 10 March 2024
  tzset();
  // 10 March had only 23 hours, so from midnight on the 9th to 00:30 on the 11th is 47.5 hours.
  // Dividing by 24 would give one day; the calendar says two, hence bars[2].
  const auto bars = dailyEggBars({{{"log_date", "2024-03-09T00:00:00"}, {"eggs_collected", 9}},
                                  {{"log_date", "2024-03-05T00:00:00"}, {"eggs_collected", 5}}},
                                 DateTime::local(2024, 3, 11, 0, 30));
  EXPECT_EQ(bars[2].eggs, 9);
  EXPECT_EQ(bars[6].eggs, 5);
  EXPECT_EQ(bars[6].day.day(), 5);
  // Puts the zone back for the tests that run after this one in the same process. An unset TZ is
  // removed again and not left as an empty string.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(AnalyticsLogWindow, FourteenCalendarDaysBackAtTheSameWallClockAcrossADaylightSavingChange) {
  // Has to come before the cases, since DateTime::local reads its wall clock times in the zone
  // then in force.
  testsupport::TimeZoneScope zone("America/New_York");  // forward on 10 March 2024, back on 3 November
  struct Case {
    DateTime now;
    int month, day, hour;
  } cases[] = {{DateTime::local(2024, 3, 11, 0, 30), 2, 26, 0},
               {DateTime::local(2024, 11, 3, 23, 30), 10, 20, 23},
               {DateTime::local(2024, 6, 20, 12, 0), 6, 6, 12}};
  // Going back 14 times 24 hours would miss the first two cases: 11 March 00:30 would land on 25
  // February at 23:30, and 3 November 23:30 on 21 October at 00:30. The June case has no clock
  // change in its window.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now.toIso8601());
    const auto window = farm_detail::analyticsLogWindow(c.now);
    EXPECT_EQ(window.end, c.now);
    EXPECT_EQ(window.start.month(), c.month);
    EXPECT_EQ(window.start.day(), c.day);
    EXPECT_EQ(window.start.hour(), c.hour);
    // The comparison is 1 or 0, so this expects minute 30 for the two half-hour cases and 0 for
    // noon.
    EXPECT_EQ(window.start.minute(), 30 * (c.now.minute() == 30));
    EXPECT_EQ(DateTime::daysBetween(window.start, window.end), 14);
  }
}

TEST(FarmAnalyticsSummary, EggAndFeedLines) {
  using Eggs = farm_detail::DashboardEggProduction;
  using Feed = farm_detail::DashboardFeedEfficiency;
  // The average is rounded to one decimal, 41.26 to 41.3, but a missing one prints as a plain 0.
  EXPECT_EQ(farm_detail::eggSummaryLine(Eggs::fromJson({{"total_eggs_collected", 1200}, {"rolling_7_days", 41.26}})),
            "1200 collected (90d) \u00B7 7d avg: 41.3");
  EXPECT_EQ(farm_detail::eggSummaryLine(Eggs::fromJson(json::object())), "0 collected (90d) \u00B7 7d avg: 0");
  EXPECT_EQ(farm_detail::feedSummaryLine(Feed::fromJson({{"total_feed_used", 350.4}, {"feed_cost_per_egg", 0.0853}})),
            "350 kg (90d) \u00B7 MWK 0.085/egg");
  // A missing cost is not shown as zero: the line has a dash and tells the user what to fill in.
  EXPECT_EQ(farm_detail::feedSummaryLine(Feed::fromJson({{"total_feed_used", 350.4}})),
            "350 kg (90d) \u00B7 cost/egg \u2014 (set purchase cost on feed lot)");
}

void openAnalyticsTab(FarmDetailApp& f) {
  f.app.tester.setWindowSize({1280, 3000});
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5", {{"id", 5}, {"farmer_id", 1}, {"name", "Chikondi Layers"}});
  f.app.go("/farms/5");
  f.app.waitForText("Analytics");
  f.app.tester.tap(byText("Analytics"));
}

TEST(FarmAnalyticsTab, ReadsEveryPageOfTwoWeeksOfLogsAndDrawsTheWeek) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5/dashboard",
                      {{"egg_production", {{"total_eggs_collected", 1200}, {"rolling_7_days", 41.26}}},
                       {"feed_efficiency", {{"total_feed_used", 350}, {"feed_cost_per_egg", 0.0853}}},
                       {"farm_health", {{"overall_score", 72.6}}},
                       {"current_streak", 5}});
  const DateTime today = DateTime::now().startOfDay();
  f.app.server.on("GET", "/api/v1/farmers/farms/5/daily-logs", [&](const testsupport::RecordedRequest& r) {
    json items = json::array();
    // Page 1 is full with 100 rows and the total says 102, so today's and yesterday's logs arrive
    // only if page 2 is asked for. Nine days back is inside the two weeks requested but outside
    // the seven bars; counted in, those 100 eggs would change the heights.
    if (r.queryParam("page") == "1")
      for (int i = 0; i < 100; ++i) items.push_back(log(today.addDays(-9), 1));  // outside the week
    else
      items = {log(today, 30), log(today.addDays(-1), 15)};
    return Reply::json({{"items", items}, {"total", 102}});
  });
  openAnalyticsTab(f);
  f.app.waitForText("Eggs (last 7 days)");
  const auto pages = f.app.server.requestsTo("GET", "/api/v1/farmers/farms/5/daily-logs");
  // Exactly two: 102 rows at 100 a page need a second request, and a third would be one too many.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].queryParam("page"), "2");
  EXPECT_EQ(pages[0].queryParam("page_size"), "100");
  EXPECT_TRUE(pages[0].queryParam("start_date") && pages[0].queryParam("end_date"));
  EXPECT_DOUBLE_EQ(f.app.tester.rectOf(engine::byKey("egg-bar-0")).height, 76);
  EXPECT_DOUBLE_EQ(f.app.tester.rectOf(engine::byKey("egg-bar-1")).height, 40);
  EXPECT_DOUBLE_EQ(f.app.tester.rectOf(engine::byKey("egg-bar-6")).height, 4);
  EXPECT_GT(f.app.tester.rectOf(engine::byKey("egg-bar-0")).width, 100) << "a seventh of the width, less 8";
  for (const char* text :
       {"1200 collected (90d) \u00B7 7d avg: 41.3", "350 kg (90d) \u00B7 MWK 0.085/egg", "73%", "5 days", "30", "15"})
    f.app.tester.expectText(text);
  // The bar keeps the exact score of 72.6 while the text beside it is rounded to 73%.
  EXPECT_DOUBLE_EQ(f.app.tester.valueOf(engine::byKind(engine::PrimitiveKind::Progress)), 0.726);
}

TEST(FarmAnalyticsTab, MissingPartsAreLeftOutAndAFailureShowsOnlyTheError) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5/dashboard", json::object());
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs", json::object());
  openAnalyticsTab(f);
  f.app.waitForText("Eggs (last 7 days)");
  f.app.tester.expectNoText("Egg production");
  f.app.tester.expectNoText("Feed efficiency");
  f.app.tester.expectNoText("Farm health");
  EXPECT_EQ(f.app.tester.count(byText("0")), 7 + 3) << "seven empty days and three counters";
  // Replaces the earlier answer for the logs. Leaving the tab and coming back asks again and meets
  // the 500. The dashboard answer is still registered, yet one failed request is enough to put the
  // error in place of the whole tab.
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs", {{"detail", "down"}}, 500);
  f.app.tester.tap(byText("Overview"));
  f.settle();
  f.app.tester.tap(byText("Analytics"));
  f.app.waitForText("Failed to load analytics");
  f.app.tester.expectNoText("Summaries & insights");
}

}  // namespace
}  // namespace hub::farm_detail_test
