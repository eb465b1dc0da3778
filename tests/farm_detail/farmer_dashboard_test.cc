/*
 * Checks how a farm's dashboard answer becomes texts, colours and cards, and where its tiles lead.
 * The rule tests feed JSON straight to the value functions. The page tests register an answer on
 * kDashboard, go to the page, wait for a text that appears once it has loaded, and then look at
 * texts, colours, positions or the router. A later answer registered for the same path takes
 * effect at the next load, which the retry, refresh and pull tests rely on.
 */
#include <gtest/gtest.h>

#include "engine/ui/primitives/content.h"
#include "features/farm_detail/data/farmer_dashboard_values.h"
#include "tests/farm_detail/farm_detail_app.h"

namespace hub::farm_detail_test {
namespace {

using engine::byText;
using farm_detail::dashboardHealthColor;
using farm_detail::feedEfficiencyRows;
using Feed = farm_detail::DashboardFeedEfficiency;
using testsupport::Reply;

constexpr const char* kDashboard = "/api/v1/farmers/farms/5/dashboard";

// Reads the colour from the first primitive that shows the text, so among equal texts the others
// go unchecked. A text whose style sets no colour gives 0.
engine::Color colourOf(FarmDetailApp& f, const std::string& text) {
  return f.app.tester.primitive(byText(text).first()).props<engine::TextProps>().style.color.value_or(0);
}

// Each limit belongs to the better colour: 75 is green and 74.99 amber, 50 is amber and 49.6 red.
TEST(FarmerDashboardRules, HealthColourSwitchesAt75And50OnTheUnroundedScore) {
  struct Case {
    double score;
    engine::Color colour;
  } cases[] = {{100, farm_detail::kDashboardGreen},   {75, farm_detail::kDashboardGreen},
               {74.99, farm_detail::kDashboardAmber}, {50, farm_detail::kDashboardAmber},
               {49.6, farm_detail::kDashboardRed},    {0, farm_detail::kDashboardRed}};
  for (const auto& c : cases) EXPECT_EQ(dashboardHealthColor(c.score), c.colour) << c.score;
  // The shown percentage is rounded but the colour is not, so 49.6 reads "50%" and is still red. A
  // missing score reads as 0%.
  EXPECT_EQ(farm_detail::dashboardPercent(49.6), "50%");
  EXPECT_EQ(farm_detail::dashboardPercent(std::nullopt), "0%");
}

TEST(FarmerDashboardRules, FeedEfficiencyRowsFollowCostAndRatio) {
  // A cost of 0 is taken as not entered: the cost row goes away, the cost per egg becomes a dash
  // and the hint to set a cost appears. The ratio is known, so its row stays, with 2.345 shown as
  // 2.35.
  auto withCostZero = feedEfficiencyRows(
      Feed::fromJson({{"total_feed_used", 1234.6}, {"total_feed_cost", 0}, {"feed_to_egg_ratio", 2.345}}));
  EXPECT_EQ(withCostZero.feedUsed, "1235 kg");
  EXPECT_FALSE(withCostZero.feedCost);
  EXPECT_EQ(withCostZero.ratio, "2.35");
  EXPECT_EQ(withCostZero.costPerEgg, "\u2014");
  EXPECT_TRUE(withCostZero.costHint);

  // Without a ratio the cost per egg has no row at all, which differs from the dash used when only
  // the cost is lacking.
  auto noRatio = feedEfficiencyRows(Feed::fromJson({{"total_feed_cost", 15400}, {"feed_cost_per_egg", 0.125}}));
  EXPECT_EQ(noRatio.feedUsed, "0 kg");
  EXPECT_EQ(noRatio.feedCost, "MWK 15400.00");
  EXPECT_FALSE(noRatio.ratio);
  EXPECT_FALSE(noRatio.costPerEgg) << "no ratio: no cost per egg, even when it is known";

  auto full = feedEfficiencyRows(
      Feed::fromJson({{"total_feed_cost", 15400}, {"feed_to_egg_ratio", 2}, {"feed_cost_per_egg", 0.125}}));
  EXPECT_EQ(full.costPerEgg, "MWK 0.125");
  EXPECT_FALSE(full.costHint);

  using Eggs = farm_detail::DashboardEggProduction;
  EXPECT_EQ(farm_detail::rollingAverageLine(Eggs::fromJson({{"rolling_7_days", 0}})), "7-Day Avg: 0.0 eggs / day");
  EXPECT_EQ(farm_detail::rollingAverageLine(Eggs::fromJson({{"rolling_7_days", 41.26}})), "7-Day Avg: 41.3 eggs / day");
  // A value that is present but no number counts as 0 and keeps the line, while null or a missing
  // key drops it.
  EXPECT_EQ(farm_detail::rollingAverageLine(Eggs::fromJson({{"rolling_7_days", "soon"}})), "7-Day Avg: 0.0 eggs / day");
  EXPECT_FALSE(farm_detail::rollingAverageLine(Eggs::fromJson({{"rolling_7_days", nullptr}})));
  EXPECT_FALSE(farm_detail::rollingAverageLine(Eggs::fromJson(json::object())));
}

TEST(FarmerDashboardPage, EmptyAnswerShowsEveryDefault) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("GET", kDashboard, json::object());
  f.app.go("/farms/5/dashboard");
  f.app.waitForText("Farm Health");
  // Three texts read "0%", and colourOf takes the first of them, which is the health score.
  EXPECT_EQ(colourOf(f, "0%"), farm_detail::kDashboardRed);
  EXPECT_EQ(f.app.tester.count(byText("0%")), 3) << "score, logging and reliability";
  EXPECT_EQ(colourOf(f, "0 days"), farm_detail::kDashboardStone);
  f.app.tester.expectNoText("Collected");  // the egg production card
  f.app.tester.expectNoText("Feed Efficiency");
  for (const char* text :
       {"Pending Tasks", "Missed Logs", "Quick Actions", "Records & Analytics", "Multi-farm", "Clients"})
    f.app.tester.expectText(text);
}

TEST(FarmerDashboardPage, ShowsTheAnswersCardsAndColoursOnTheUnroundedScore) {
  FarmDetailApp f("farmer");
  // The score of 49.6 and the feed cost of 0 bring the two rules above onto the page: a red "50%",
  // and the hint in place of the cost row.
  f.app.server.onJson(
      "GET", kDashboard,
      {{"farm_health", {{"overall_score", 49.6}, {"logging_consistency", 82.4}}},
       {"reliability_score", 90},
       {"active_batches", 3},
       {"pending_tasks", 4},
       {"missed_logs", 2},
       {"current_streak", 5},
       {"egg_production", {{"total_eggs_collected", 1200}, {"total_eggs_sold", 800}, {"rolling_7_days", 41.26}}},
       {"feed_efficiency", {{"total_feed_used", 350}, {"total_feed_cost", 0}, {"feed_to_egg_ratio", 1.5}}}});
  f.app.go("/farms/5/dashboard");
  f.app.waitForText("Collected");
  EXPECT_EQ(colourOf(f, "50%"), farm_detail::kDashboardRed);
  EXPECT_EQ(colourOf(f, "5 days"), farm_detail::kDashboardAmber);
  for (const char* text : {"82%", "90%", "1200", "800", "7-Day Avg: 41.3 eggs / day", "Feed Efficiency", "350 kg",
                           "1.50", "Set purchase cost on feed lot (or log feed costs)"})
    f.app.tester.expectText(text);
  f.app.tester.expectNoText("Feed cost (90d)");
}

TEST(FarmerDashboardPage, FailureShowsTheErrorAndRetryLoadsAgain) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("GET", kDashboard, {{"detail", "down"}}, 500);
  f.app.go("/farms/5/dashboard");
  f.app.waitForText("Failed to load dashboard");
  // The server's own detail text stays hidden; the user sees only the general message.
  f.app.tester.expectNoText("down");
  f.app.server.onJson("GET", kDashboard, {{"farm_health", {{"overall_score", 75}}}});
  f.app.tester.tap(byText("Try Again"));
  f.app.waitForText("75%");
  EXPECT_EQ(colourOf(f, "75%"), farm_detail::kDashboardGreen);
  // A successful answer with an empty body is neither a failure nor an empty dashboard: it has its
  // own message, unlike the empty JSON object, which shows every default.
  f.app.server.on("GET", kDashboard, [](const auto&) { return Reply::text(""); });
  f.app.tester.tap(engine::byTooltip("Refresh"));
  f.app.waitForText("No data available");
}

TEST(FarmerDashboardPage, PullingDownShowsTheLoadingViewUntilTheNewAnswer) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("GET", kDashboard, {{"pending_tasks", 4}});
  f.app.go("/farms/5/dashboard");
  f.app.waitForText("Pending Tasks");
  f.app.server.on("GET", kDashboard, [](const auto&) {
    // The delay leaves time to see the loading view before the new answer arrives.
    return Reply::json({{"pending_tasks", 9}}).after(std::chrono::milliseconds(300));
  });
  f.app.tester.pullToRefresh(engine::byKind(engine::PrimitiveKind::Refresh));
  // A single pump is enough to draw the loading view. Waiting longer here could let the answer in
  // and miss it.
  f.app.tester.pump();
  f.app.tester.expectText("Loading dashboard\u2026");
  f.app.tester.expectNoText("Pending Tasks");
  f.app.waitForText("9");
  // One request for the first load and one for the pull.
  EXPECT_EQ(f.app.requestsTo("GET", "/farmers/farms/5/dashboard"), 2u);
}

TEST(FarmerDashboardPage, RecordTilesOpenTheirTableAndTheirAnalytics) {
  struct Case {
    const char* tap;
    int which;  // among equal texts
    const char* location;
  } cases[] = {
      {"Egg Production", 0, "/farms/5/egg-production/table"},
      {"Analytics", 0, "/farms/5/egg-production/analytics"},
      {"Analytics", 2, "/farms/5/feed-records/analytics"},  // feed lots share feed usage's page
      {"Pending Tasks", 0, "/farms/5/tasks"},
      {"Multi-farm", 0, "/farms/overview"},
      {"Bookings", 1, "/booking"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    FarmDetailApp f("farmer");
    f.app.tester.setWindowSize({1280, 3000});
    f.app.server.onJson("GET", kDashboard, json::object());
    f.app.go("/farms/5/dashboard");
    f.app.waitForText("Records & Analytics");
    // Several tiles share a text, so the index picks one of them, counted from 0: "Analytics" at 2
    // is the third on the page.
    f.app.tester.tap(byText(c.tap).at(c.which));
    f.settle();
    EXPECT_EQ(f.app.router().location(), c.location);
  }
}

TEST(FarmerDashboardPage, RecordsGridHasTwoColumnsBelow600AndFourFrom600) {
  // The two widths lie on either side of the switch, so the limit itself, 600, must already give
  // four columns.
  for (double width : {599.0, 600.0}) {
    SCOPED_TRACE(width);
    FarmDetailApp f("farmer");
    f.app.tester.setWindowSize({width, 4000});
    f.app.server.onJson("GET", kDashboard, json::object());
    f.app.go("/farms/5/dashboard");
    f.app.waitForText("Records & Analytics");
    // Tiles in one row have the same y. "Feed lots" is the third tile: with four columns it stands
    // beside "Egg Production", with two it drops to the second row.
    const double eggs = f.app.tester.rectOf(byText("Egg Production")).y;
    const double lots = f.app.tester.rectOf(byText("Feed lots")).y;
    EXPECT_EQ(eggs == lots, width >= 600) << "the third tile is on the first row only with four columns";
    EXPECT_NE(f.app.tester.rectOf(byText("Advanced analytics")).y, f.app.tester.rectOf(byText("Credit score")).y)
        << "the tools are always two columns";
  }
}

}  // namespace
}  // namespace hub::farm_detail_test
