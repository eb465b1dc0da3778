/*
 * Checks the analytics and forecasts that the server computes: parsing the answers, the sentences
 * made from them, the two pages, the CSV export and the service's errors. Two builder functions
 * supply complete answers with a few deliberate gaps; the plain tests parse them directly and the
 * page fixture serves them from the fake server. The parsed models keep the JSON in raw and build
 * their sentences from it on call, while the chart lines are prepared once in fromJson. The page
 * tests also follow requests, since a period, a retry or a new server address shows in what was
 * sent.
 */
#include <gtest/gtest.h>

#include "core/config/api_base_url_notifier.h"
#include "engine/ui/clipboard.h"
#include "features/farm_analytics/data/farm_analytics_service.h"
#include "features/farm_analytics/data/server_analytics.h"
#include "tests/app_core/test_prefs.h"
#include "tests/farm_analytics/analytics_pages_fixture.h"

namespace hub::farm_analytics {
namespace {

using testing::AnalyticsPagesTest;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Without the /api/v1 prefix, as app.sent expects them; answers registered on a fake server need
// it in front.
const std::string kAdvanced = "/farm-analytics/farms/5/advanced";
const std::string kForecast = "/farm-analytics/farms/5/forecast";
const std::string kExport = "/farm-analytics/farms/5/export";

// Eggs climb by one a day from 1 April while feed stays level, so a value in the chart tells which
// day it came from: with eggs at 40, day 15 has 55.
json series(int days, double eggs, double feed) {
  json out = json::array();
  for (int i = 0; i < days; ++i) {
    const DateTime day = DateTime::local(2023, 4, 1).addDays(i);
    out.push_back({{"date", day.toIso8601().substr(0, 10)}, {"eggs", eggs + i}, {"feed_kg", feed}});
  }
  return out;
}

// The gaps are on purpose: the second insight has no type or message, the second group no name or
// conversion ratio. The margin of 125000.4 must lose its decimals, and a change of 0 tests the
// wording between up and down.
json advancedAnswer() {
  return {{"farm_name", "Sunrise Farm"},
          {"summary",
           {{"health_score", 82},
            {"total_eggs", 4200},
            {"total_feed_kg", 510.5},
            {"estimated_revenue_mwk", 840000},
            {"estimated_margin_mwk", 125000.4},
            {"logging_consistency_pct", 93.3},
            {"days_with_logs", 84},
            {"calendar_days", 90}}},
          {"period_comparison", {{"eggs_change_pct", 0}, {"feed_change_pct", -4}}},
          {"daily_series", series(45, 40, 6)},
          {"insights", json::array({{{"type", "warning"}, {"title", "Feed is rising"}, {"message", "Check spillage."}},
                                    {{"title", "Keep going"}}})},
          {"group_breakdown", json::array({{{"group_name", "House A"},
                                            {"eggs", 100},
                                            {"feed_kg", 12.5},
                                            {"mortality", 1},
                                            {"feed_conversion_ratio", 0.12}},
                                           {{"eggs", 1}, {"feed_kg", 2}, {"mortality", 0}}})},
          {"record_counts",
           {{"health_treatments", 3},
            {"incubator_batches", 2},
            {"bird_batches", 4},
            {"breeding_records", 0},
            {"feed_lots", 1}}}};
}

// Expected values rise by one a day from base, with the optimistic ones 5 above and the
// pessimistic 5 below. The keys are passed in because the revenue band names its fields
// differently from the egg band.
json band(int days, const char* e, const char* o, const char* p, double base) {
  json out = json::array();
  for (int i = 0; i < days; ++i)
    out.push_back({{"date", DateTime::local(2023, 7, 1).addDays(i).toIso8601().substr(0, 10)},
                   {e, base + i},
                   {o, base + i + 5},
                   {p, base + i - 5}});
  return out;
}

// Has no confidence, no feed scenario, a null optimistic revenue and an empty feed forecast, so
// the fallbacks for missing values are used beside the normal texts.
json forecastAnswer() {
  return {{"farm_name", "Sunrise Farm"},
          {"data_points_used", 40},
          {"methodology", "weighted moving average"},
          {"assumptions",
           {{"avg_egg_price_mwk", 150},
            {"price_source", "your logs"},
            {"trend_eggs_per_day", 1.5},
            {"avg_feed_kg_per_day", 6.2}}},
          {"scenarios",
           {{"total_eggs", {{"expected", 600.4}, {"optimistic", 700}, {"pessimistic", 500}}},
            {"total_revenue_mwk", {{"expected", 90000}, {"optimistic", nullptr}, {"pessimistic", 75000}}}}},
          {"market_context",
           {{"available", true}, {"category_avg_price_mwk", 160}, {"price_trend", "rising"}, {"region", "Central"}}},
          {"egg_forecast", band(14, "expected", "optimistic", "pessimistic", 40)},
          {"feed_forecast", json::array()},
          {"revenue_forecast", band(14, "expected_mwk", "optimistic_mwk", "pessimistic_mwk", 6000)}};
}

TEST(ServerAnalytics, AdvancedTextsAndTrend) {
  auto a = AdvancedAnalytics::fromJson(advancedAnswer());
  // 45 days: the last 30 are drawn.
  ASSERT_EQ(a.trend.dates.size(), 30u);
  // Dropping the oldest 15 of 45 days leaves 16 April to 15 May, with eggs from 40 + 15 = 55 to 40
  // + 44 = 84. The top of the axis adds 12% to that 84.
  EXPECT_EQ(a.trend.dates.front(), DateTime::local(2023, 4, 16));
  EXPECT_DOUBLE_EQ(a.trend.lines[0].front(), 55);
  EXPECT_DOUBLE_EQ(a.trend.maxY, 84 * 1.12);
  EXPECT_EQ(AdvancedAnalytics::fromJson({{"daily_series", series(30, 0, 0)}}).trend.dates.size(), 30u);
  // series adds the day's index to the eggs, so they are set back to zero here. An all-zero chart
  // is scaled as if its highest value were 1, which keeps the axis from having no height.
  json zeros = series(3, 0, 0);
  for (auto& point : zeros) point["eggs"] = 0;
  EXPECT_DOUBLE_EQ(AdvancedAnalytics::fromJson({{"daily_series", zeros}}).trend.maxY, 1.12);
  EXPECT_THROW(AdvancedAnalytics::fromJson({{"daily_series", {{{"date", "April"}}}}}), std::invalid_argument);

  // The period is passed as the text that goes into the sentence. A change of exactly 0 reads as
  // "up 0.0%".
  EXPECT_EQ(a.summaryLines("90"),
            (std::vector<std::string>{
                "Farm health score is 82/100 from logging consistency and recorded losses.",
                "Egg totals are up 0.0% compared with the previous 90-day window.",
                "You logged activity on 93.3% of days (84 of 90)\u2014fuller coverage makes trends safer to trust.",
                "Estimated margin this period: MWK 125000 after feed costs recorded in logs."}));
  // raw is read when the lines are built, so changing it is enough and no second parse is needed.
  // The sign turns into the word "down", leaving 12.3 without a minus.
  a.raw["period_comparison"]["eggs_change_pct"] = -12.34;
  // A missing score, a missing percentage and a margin of 0 each drop their sentence, so the egg
  // comparison stands alone.
  a.raw["summary"] = {{"estimated_margin_mwk", 0}, {"days_with_logs", 3}};
  EXPECT_EQ(a.summaryLines("30"),
            (std::vector<std::string>{"Egg totals are down 12.3% compared with the previous 30-day window\u2014check "
                                      "gaps in daily logs first."}));
  // With nothing left to say, a single line of advice takes the place of the summary.
  a.raw["period_comparison"] = json::object();
  EXPECT_EQ(a.summaryLines("90"),
            (std::vector<std::string>{"Log daily rows to unlock cross-record comparisons, group breakdowns, and "
                                      "exportable reports."}));
  // A missing key and a null are both read as an empty list.
  a.raw.erase("insights");
  a.raw["group_breakdown"] = nullptr;
  EXPECT_TRUE(a.prompts().empty());
  EXPECT_TRUE(a.groups().empty());
}

TEST(ServerAnalytics, ForecastTexts) {
  auto f = Forecast::fromJson(forecastAnswer());
  // The last optimistic value is the highest: 40 + 13 + 5 = 58.
  EXPECT_DOUBLE_EQ(f.eggs.maxY, (40 + 13 + 5) * 1.12);
  EXPECT_TRUE(f.feed.dates.empty());
  // The answer names no confidence, and the sentence then says "low".
  EXPECT_EQ(f.summaryLines(),
            (std::vector<std::string>{"Forecast confidence is low based on 40 days with egg data in the last 60 days.",
                                      "Revenue scenarios use MWK 150 per egg (your logs).",
                                      "Market intelligence adds context: avg MWK 160 (rising)."}));
  const auto cards = f.cards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].value, "600");
  // Null or missing figures become dashes one by one: the revenue range keeps its lower end, the
  // feed card loses its value and both ends.
  EXPECT_EQ(cards[0].caption, "Range 500 \u2013 700");
  EXPECT_EQ(cards[1].caption, "MWK 75000 \u2013 \u2014");
  EXPECT_EQ(cards[2].value, "\u2014");
  EXPECT_EQ(cards[2].caption, "\u2014 \u2013 \u2014 kg");
  EXPECT_EQ(f.marketContext(), "Category avg MWK 160 \u00b7 Trend rising \u00b7 Central");
  // Only a real true switches the market context on; the text "true" does not, and both the
  // sentence and the context go. A null price likewise removes the revenue sentence.
  f.raw["market_context"]["available"] = "true";
  f.raw["assumptions"]["avg_egg_price_mwk"] = nullptr;
  f.raw["confidence"] = "high";
  EXPECT_EQ(f.summaryLines(), (std::vector<std::string>{"Forecast confidence is high based on 40 days with egg "
                                                        "data in the last 60 days."}));
  EXPECT_FALSE(f.marketContext());
  // Expected values above the optimistic ones do not raise the axis.
  json high = band(3, "expected", "optimistic", "pessimistic", 10);
  high[0]["expected"] = 500;
  // The highest optimistic value is 10 + 2 + 5 = 17.
  EXPECT_DOUBLE_EQ(Forecast::fromJson({{"egg_forecast", high}}).eggs.maxY, 17 * 1.12);
}

// Serves both complete answers from the start; a test that wants a failure or another answer
// registers it over these.
class ServerAnalyticsPageTest : public AnalyticsPagesTest {
 protected:
  void SetUp() override {
    AnalyticsPagesTest::SetUp();
    server.onJson("GET", "/api/v1" + kAdvanced, advancedAnswer());
    server.onJson("GET", "/api/v1" + kForecast, forecastAnswer());
    // The clipboard outlives a test, so text copied by an earlier one must not pass for this one's
    // copy.
    engine::clipboard::setText("");
  }
};

TEST_F(ServerAnalyticsPageTest, AdvancedAnalyticsPage) {
  show("/farms/5/analytics/advanced", "Operational records");
  // The unnamed group appears as "Group", and its line ends after the mortality because it has no
  // conversion ratio.
  expectShown({"Sunrise Farm",
               "At a glance",
               "Egg totals are up 0.0% compared with the previous 90-day window.",
               "82",
               "Out of 100",
               "+0.0% vs prior period",
               "510.5",
               "-4.0% vs prior period",
               "MWK 840000",
               "MWK 125000",
               "93.3%",
               "84 of 90 days",
               "Eggs and feed (last 30 days)",
               "Decision prompts",
               "Feed is rising",
               "Check spillage.",
               "Keep going",
               "By recording group",
               "House A",
               "Eggs 100 \u00b7 Feed 12.5 kg \u00b7 Mortality 1 \u00b7 FCR 0.12",
               "Group",
               "Eggs 1 \u00b7 Feed 2 kg \u00b7 Mortality 0",
               "Health",
               "Incubator",
               "Bird batches",
               "Breeding",
               "Feed lots"});
  auto sent = app.sent("GET", kAdvanced);
  ASSERT_EQ(sent.size(), 1u);
  // The page opens on 90 days, and the export below has to ask for the same period.
  EXPECT_EQ(sent[0].queryParam("days"), "90");

  // The export: the back end's CSV as text on the clipboard.
  const std::string csv = "metric,value\ntotal_eggs,4200\nfarm,Mzuzu \u2013 North\n";
  server.on("GET", "/api/v1" + kExport, [csv](const RecordedRequest&) { return Reply::text(csv); });
  app.tester.tap(engine::byTooltip("Copy CSV to clipboard"));
  app.waitFor("Analytics CSV copied to clipboard");
  EXPECT_EQ(engine::runUntilComplete(engine::clipboard::getText()), csv);
  EXPECT_EQ(app.sent("GET", kExport).at(0).queryParam("days"), "90");

  // The refused export reports the server's own detail, leaves the earlier CSV on the clipboard
  // and the page in place.
  server.onJson("GET", "/api/v1" + kExport, {{"detail", "Export is not ready"}}, 409);
  app.tester.tap(engine::byTooltip("Copy CSV to clipboard"));
  app.waitFor("Export failed: Export is not ready");
  EXPECT_EQ(engine::runUntilComplete(engine::clipboard::getText()), csv);
  EXPECT_TRUE(shown("Sunrise Farm"));

  app.tester.tap(engine::byTooltip("Forecasting"));
  app.waitFor("How to read this forecast");
  EXPECT_EQ(app.router().location(), "/farms/5/analytics/forecast");
}

TEST_F(ServerAnalyticsPageTest, TheExportWaitsForAnAnswerAndStaysThroughFailures) {
  server.onJson("GET", "/api/v1" + kAdvanced, {{"detail", "Analytics are being built"}}, 503);
  show("/farms/5/analytics/advanced", "Analytics are being built");
  // Until a first answer has come there is nothing to export, but the way to the forecast is open
  // even on the error page.
  EXPECT_FALSE(app.tester.exists(engine::byTooltip("Copy CSV to clipboard")));
  EXPECT_TRUE(app.tester.exists(engine::byTooltip("Forecasting")));
  server.onJson("GET", "/api/v1" + kAdvanced, advancedAnswer());
  app.tester.tap(engine::byText("Try Again"));
  app.waitFor("Operational records");
  EXPECT_TRUE(app.tester.exists(engine::byTooltip("Copy CSV to clipboard")));
  // After one answer the export button stays, although the new period fails and the page shows its
  // error again.
  server.onJson("GET", "/api/v1" + kAdvanced, {{"detail", "Analytics are being built"}}, 503);
  app.tester.tap(engine::byText("30d"));
  app.waitFor("Analytics are being built");
  EXPECT_EQ(app.sent("GET", kAdvanced).back().queryParam("days"), "30");
  EXPECT_TRUE(app.tester.exists(engine::byTooltip("Copy CSV to clipboard")));
}

// An export that ends after the page closed leaves nothing: no clipboard, no
// message.
TEST_F(ServerAnalyticsPageTest, AnExportEndingAfterThePageClosedIsDropped) {
  show("/farms/5/analytics/advanced", "Operational records");
  server.on("GET", "/api/v1" + kExport, [](const RecordedRequest&) {
    auto reply = Reply::text("late,csv\n");
    // The delay leaves time to close the page while the export is still on its way.
    reply.after(std::chrono::milliseconds(300));
    return reply;
  });
  app.tester.tap(engine::byTooltip("Copy CSV to clipboard"));
  // The request must have reached the server before the page is left; otherwise no export would be
  // pending and the test would prove nothing.
  app.waitForRequests("GET", kExport);
  app.go(daily_logs::testing::kStartPage);
  // Pumps for twice the reply's delay, so a late answer has arrived and had its chance to act
  // before the checks.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
       std::chrono::steady_clock::now() < until;)
    app.tester.pump(engine::Millis(20));
  app.settle();
  // Still the empty text that SetUp put there.
  EXPECT_EQ(engine::runUntilComplete(engine::clipboard::getText()), "");
  EXPECT_FALSE(shown("Analytics CSV copied to clipboard"));
}

TEST_F(ServerAnalyticsPageTest, ForecastingPage) {
  show("/farms/5/analytics/forecast", "Model inputs");
  expectShown({"Forecast confidence is low based on 40 days with egg data in the last 60 days.",
               "Revenue scenarios use MWK 150 per egg (your logs).",
               "Market intelligence adds context: avg MWK 160 (rising).", "Expected eggs", "600",
               "Range 500 \u2013 700", "MWK 90000", "Expected feed", "Not enough historical data for a forecast.",
               "Daily egg forecast", "Daily revenue forecast", "Market context",
               "Category avg MWK 160 \u00b7 Trend rising \u00b7 Central",
               "Egg price MWK 150 (your logs) \u00b7 Trend 1.5 eggs/day \u00b7 Avg feed 6.2 kg/day \u00b7 weighted "
               "moving average"});
  // The egg and revenue charts draw; the feed card holds the sentence.
  EXPECT_EQ(app.tester.count(engine::byText("Not enough historical data for a forecast.")), 1);
  // Two canvases are the egg and revenue charts; a third would mean that the empty feed forecast
  // was drawn too.
  EXPECT_EQ(app.tester.count(engine::byKind(engine::PrimitiveKind::Canvas)), 2);
  // Forecasts open on 14 days ahead, not on the 90 of the advanced page.
  EXPECT_EQ(app.sent("GET", kForecast).at(0).queryParam("days"), "14");
  app.tester.tap(engine::byText("30d"));
  app.waitFor("Model inputs");
  EXPECT_EQ(app.sent("GET", kForecast).back().queryParam("days"), "30");
}

// A new server address: the next load goes to the new server, not to the
// one the user left (with the session's token).
TEST_F(ServerAnalyticsPageTest, LoadsFollowTheServerAddress) {
  show("/farms/5/analytics/advanced", "Operational records");
  testsupport::FakeBackend moved;
  json answer = advancedAnswer();
  // The name is the only difference between the two servers' answers, so it shows which one filled
  // the page.
  answer["farm_name"] = "Moved Farm";
  moved.onJson("GET", "/api/v1" + kAdvanced, answer);
  // The address is changed first and the provider invalidated after, so that its next read finds
  // the new one. Choosing another period then starts the load.
  test_support::useServer(moved.baseUrl());
  app.container().invalidate(apiBaseUrlProvider);
  app.tester.tap(engine::byText("30d"));
  app.waitFor("Moved Farm");
  // Still the one request from opening the page: the old server saw nothing of the second load.
  EXPECT_EQ(app.sent("GET", kAdvanced).size(), 1u);
  ASSERT_EQ(moved.requestsTo("GET", "/api/v1" + kAdvanced).size(), 1u);
  EXPECT_EQ(moved.requestsTo("GET", "/api/v1" + kAdvanced)[0].queryParam("days"), "30");
  // The other server ends with this test, so the address goes back to the fixture's own.
  test_support::useServer(server.baseUrl());
  app.container().invalidate(apiBaseUrlProvider);
}

TEST(FarmAnalyticsService, AnswersOfTheWrongShapeFail) {
  // Reads the service from the container without opening a page, so the errors are seen as thrown
  // and not as a page's text.
  testsupport::AppHarness app("farmer");
  // Both replies succeed as requests. One is valid JSON but a list instead of an object, the other
  // is not JSON at all; each has to end in an exception rather than an empty model.
  app.server.onJson("GET", "/api/v1" + kAdvanced, json::array());
  app.server.on("GET", "/api/v1" + kForecast, [](const RecordedRequest&) { return Reply::text("<html>"); });
  auto service = app.container().read(farmAnalyticsServiceProvider);
  EXPECT_THROW(engine::runUntilComplete(service->getAdvancedAnalytics(5, 90)), std::runtime_error);
  EXPECT_THROW(engine::runUntilComplete(service->getForecast(5, 7)), std::runtime_error);
  EXPECT_EQ(FarmAnalyticsService::path(7, "export"), "/farm-analytics/farms/7/export");
}

}  // namespace
}  // namespace hub::farm_analytics
