/*
 * Checks how feed use and cost per egg are worked out, first on the computed model and then on the
 * page. The figures come from one of two sources: feed lots, when the aggregate has both a lot
 * count and kg, or else feed records plus the feed noted in daily logs. The page asks for the
 * aggregate first and fetches feed records only in the second mode, so the tests count requests as
 * well as texts.
 */
#include <gtest/gtest.h>

#include "features/farm_analytics/data/feed_efficiency_analytics.h"
#include "tests/farm_analytics/analytics_pages_fixture.h"

namespace hub::farm_analytics {
namespace {

using testing::AnalyticsPagesTest;

const std::string kFeedPage = "/farms/5/feed-records/analytics";

// Runs from 24 to 30 June, so daily[4] is 28 June and daily.back() is 30 June.
DayWindow week() { return insightWindows(DateTime::local(2023, 6, 30, 10), 7).current; }

TEST(FeedEfficiencyAnalytics, RecordsModeSumsRecordsAndLogFeed) {
  // The second log has no feed, so it is no feed source, but its 100 eggs still count towards the
  // 200.
  const std::vector<json> logs{
      {{"log_date", "2023-06-28"}, {"feed_quantity", 5}, {"feed_cost_per_unit", 600}, {"eggs_collected", 100}},
      {{"log_date", "2023-06-29"}, {"feed_quantity", 0}, {"eggs_collected", 100}}};
  // Kg: 20 + 0 + 1.5 from the records and 5 from the log make 26.5. Cost: 20 × 500 + 5 × 600 =
  // 13000; the record without a unit cost adds kg but no money. Numbers sent as strings are read
  // as numbers.
  const std::vector<json> records{{{"feed_date", "2023-06-28T00:00:00"}, {"quantity_used", 20}, {"cost_per_unit", 500}},
                                  {{"feed_date", "2023-06-27"}, {"quantity_used", 0}, {"cost_per_unit", 500}},
                                  {{"quantity_used", "1.5"}}};
  // Kg without a lot does not switch to lot mode: the 50 must not show up in the total.
  const auto m = computeFeedEfficiency(week(), FeedLotAggregate::fromJson({{"total_lot_kg", 50}, {"lot_count", 0}}),
                                       logs, records);
  EXPECT_FALSE(m.usesFeedLots);
  ASSERT_EQ(m.daily.size(), 7u);
  EXPECT_DOUBLE_EQ(m.daily[4].kg, 25);  // 28 June
  EXPECT_DOUBLE_EQ(m.totalKg, 26.5);    // the undated record counts, off the chart
  EXPECT_EQ(m.totalCost, DecimalAmount::fromInteger(13000));
  EXPECT_EQ(m.sourceCount, 4);  // three records and the one log with feed
  EXPECT_EQ(m.feedDays, 2);
  EXPECT_EQ(m.totalEggs, 200);
  EXPECT_DOUBLE_EQ(*m.kgPerEgg, 26.5 / 200);
  // An undated record is accepted, an unreadable date is an error.
  EXPECT_THROW(computeFeedEfficiency(week(), {}, {}, {{{"feed_date", "soon"}, {"quantity_used", 1}}}),
               std::invalid_argument);
}

TEST(FeedEfficiencyAnalytics, FeedLotModeChartAndThresholds) {
  // The 9 kg of 1 June lie before the week and are not charted. The total is the lot's full 12 kg,
  // though the chart holds only 0.3.
  const auto aggregate = FeedLotAggregate::fromJson({{"total_lot_kg", "12"},
                                                     {"lot_count", 1},
                                                     {"daily_kg_by_date", {{"2023-06-30", 0.3}, {"2023-06-01", 9}}},
                                                     {"eggs_cumulative_for_lot_ratio", nullptr}});
  // The cumulative egg count is null here, so the ratio falls back to the eggs of the logs, and a
  // log without a date is counted.
  const auto m = computeFeedEfficiency(week(), aggregate, {{{"eggs_collected", 100}}}, {});
  EXPECT_TRUE(m.usesFeedLots);
  EXPECT_DOUBLE_EQ(m.totalKg, 12);
  EXPECT_DOUBLE_EQ(m.daily.back().kg, 0.3);
  EXPECT_EQ(m.feedDays, 1);
  EXPECT_EQ(m.chartMaxY(), 2);  // 0.3 × 1.15 is below 0.5
  EXPECT_EQ(m.ratioEggs, 100);
  // An aggregate that is not an object means no lots rather than an error; the page's last case
  // relies on this.
  EXPECT_FALSE(FeedLotAggregate::fromJson(json::array({1})).usesFeedLots());

  // kg and cost are for 100 eggs, so 18.1 is 0.181 kg an egg. Between the efficient and the high
  // range nothing is said: 0.12 still counts as efficient, while 0.125 on the page below does not.
  struct Case {
    double kg, cost;
    std::vector<std::string> checks;
  } cases[] = {
      {12, 10, {"Feed use per egg looks efficient for this window."}},  // 0.12 kg and 0.10 a egg
      {18, 0, {}},                                                      // 0.18: no warning yet
      {18.1,
       16,
       {"High kg per egg (0.181). Compare with breed standards and verify all groups are logging eggs.",
        "Cost per egg is elevated\u2014review feed prices and spillage."}},
  };
  for (const auto& c : cases) {
    FeedEfficiencyAnalytics model;
    model.totalEggs = 100;
    model.kgPerEgg = c.kg / 100;
    model.costPerEgg = c.cost / 100;
    std::vector<std::string> texts;
    for (const auto& check : feedChecks(model)) texts.push_back(check.text);
    // Comparing whole lists also catches a message too many or a changed order.
    EXPECT_EQ(texts, c.checks) << c.kg;
  }
}

TEST_F(AnalyticsPagesTest, FeedEfficiencyPage) {
  struct Case {
    const char* name;
    json aggregate;
    std::vector<std::pair<std::string, json>> logs;
    std::vector<json> records;
    // 50 kg over 400 eggs is 0.125 and over the 500 cumulative eggs 0.100, which brings the
    // efficient line. In records mode 20 + 5 kg cost 13000, or 130.000 for each of 100 eggs.
    // Without eggs the two ratio cards are hidden.
    std::vector<std::string> shown, hidden;
    // Feed records are fetched only if there is no usable lot, so 0 in lot mode and 1 otherwise.
    size_t recordRequests;
  } cases[] = {
      {"one lot of 50 kg, 400 eggs",
       {{"total_lot_kg", 50}, {"lot_count", 1}},
       {{daysAgo(1), {{"eggs_collected", 400}}}},
       {},
       {"50.0 kg", "1 feed lot(s), full batch kg", "0.125", "400 eggs (all log rows in range)", "MWK 0.000",
        "Add total purchase cost (MWK) on the feed lot to reflect real spend", "\u2014",
        "1 feed lot(s) \u00b7 1 daily log rows"},
       {"Feed use per egg looks efficient for this window.",
        "Cost per egg is elevated\u2014review feed prices and "
        "spillage."},
       0},
      {"the same lot with 500 eggs since it started",
       {{"total_lot_kg", 50}, {"lot_count", 1}, {"eggs_cumulative_for_lot_ratio", 500}},
       {{daysAgo(1), {{"eggs_collected", 400}}}},
       {},
       {"0.100", "500 eggs (cumulative since lot start, for ratio)",
        "Feed use per egg looks efficient for this window."},
       {},
       0},
      {"lot kg without a lot: records",
       {{"total_lot_kg", 50}, {"lot_count", 0}},
       {{daysAgo(0), {{"eggs_collected", 100}, {"feed_quantity", 5}, {"feed_cost_per_unit", 600}}}},
       {{{"id", 1}, {"feed_date", daysAgo(0)}, {"quantity_used", 20}, {"cost_per_unit", 500}}},
       {"25.0 kg", "MWK 13000.00", "2 entries (feed + daily log)", "1 days with feed > 0", "25.00",
        "2 feed rows \u00b7 1 daily log rows", "Feed cost in range \u00f7 eggs", "MWK 130.000",
        "Sum of feed records and daily-log feed quantity for that day."},
       {},
       1},
      {"no eggs",
       json::array(),
       {},
       {},
       {"No eggs collected in this range\u2014feed-to-egg ratios need egg data from daily logs.", "0.0 kg",
        "0 entries (feed + daily log)"},
       {"Kg feed / egg", "Cost / egg"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // The eggs of a case must come from its own rows alone, so the store is emptied before logOn
    // fills it.
    stored.clear();
    for (const auto& [day, fields] : c.logs) logOn(day, fields);
    lists["feed-records"] = c.records;
    serveAggregate(c.aggregate);
    show(kFeedPage, "Checks");
    for (const auto& text : c.shown) EXPECT_TRUE(shown(text)) << text;
    for (const auto& text : c.hidden) EXPECT_FALSE(shown(text)) << text;
    EXPECT_EQ(app.requestsTo("GET", testing::kFarm + "/feed-records"), c.recordRequests);
    auto aggregate = app.sent("GET", testing::kFarm + "/feed-lots/aggregate");
    ASSERT_EQ(aggregate.size(), 1u);
    // The page opens on 30 days, and both ends are sent as whole days: midnight on 1 June to the
    // last second of 30 June.
    EXPECT_EQ(aggregate[0].queryParam("start_date"), "2023-06-01T00:00:00.000");
    EXPECT_EQ(aggregate[0].queryParam("end_date"), "2023-06-30T23:59:59.000");
  }
}

TEST_F(AnalyticsPagesTest, AFailedAggregateFailsTheFeedPage) {
  serveAggregate({}, 503);
  show(kFeedPage, "Aggregate unavailable");
  // The aggregate decides the mode, so when it fails the load stops before the daily logs are
  // asked for.
  EXPECT_EQ(app.requestsTo("GET", testing::kFarm + "/daily-logs"), 0u);
  // A lot count without kg is not lot mode either, hence the "feed + daily log" wording after the
  // retry.
  serveAggregate({{"lot_count", 1}});
  app.tester.tap(engine::byText("Try Again"));
  app.waitFor("Checks");
  EXPECT_TRUE(shown("0 entries (feed + daily log)"));
}

}  // namespace
}  // namespace hub::farm_analytics
